#pragma once
// The windows name their fonts by the Windows faces; these are mapped to the installed CJK faces.
#include <QString>

inline const QString kFontGothic = QStringLiteral("ＭＳ ゴシック");    // fixed pitch
inline const QString kFontPGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional

// Maps "ＭＳ ゴシック" to Noto Sans Mono CJK JP and "ＭＳ Ｐゴシック" to Noto Sans CJK JP.
// Call once, after the application object exists.
void installFontSubstitutions();
