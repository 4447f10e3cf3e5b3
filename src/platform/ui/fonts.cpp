#include "platform/ui/fonts.h"

#include <QFont>

void installFontSubstitutions()
{
    QFont::insertSubstitution(kFontGothic, QStringLiteral("Noto Sans Mono CJK JP"));
    QFont::insertSubstitution(kFontPGothic, QStringLiteral("Noto Sans CJK JP"));
}
