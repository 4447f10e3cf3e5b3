#pragma once
// Installed faces the windows and the exports name: the Japanese face (package
// fonts-ipafont-gothic) and the face of the symbols it lacks, marks such as ✓ and ❌ (package
// fonts-symbola).
#include <QString>

// The Windows faces the windows and the HTML card name; the windows map them to the faces below.
inline const QString kFontGothic = QStringLiteral("ＭＳ ゴシック");    // fixed pitch
inline const QString kFontPGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional

inline const QString kFaceGothic = QStringLiteral("IPAGothic");
inline const QString kFacePGothic = QStringLiteral("IPAPGothic");
inline const QString kFaceSymbols = QStringLiteral("Symbola");
