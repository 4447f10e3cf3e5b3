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

#include <QStringList>

#include <memory>
#include <vector>

class TrueTypeFace;

// Installed TrueType faces looked up by family (Qt asks fontconfig), and which of them draws a
// character. Only a GUI application finds faces; under a QCoreApplication there are none.
class InstalledFaces {
public:
    explicit InstalledFaces(const QStringList& families);
    ~InstalledFaces();
    // The index in `families` of the first face that draws ucs4 (its glyph there in *glyph);
    // -1 when none does or the face was not found.
    int faceFor(char32_t ucs4, quint32* glyph = nullptr) const;
    // The tables of face i; only for an index faceFor() gave.
    const TrueTypeFace& tables(int i) const;
    // Whether each character of s is one of code page 932 (the PDF's own Japanese font and the
    // windows' face hold them) or one a face holds.
    bool drawsAll(const QString& s) const;

private:
    struct Face;
    std::vector<std::unique_ptr<Face>> m_faces; // null where a family was not found
};

// The marks of `marks` that the faces the program draws marks with (kFaceGothic, kFaceSymbols)
// cannot draw, each once: what the PDF and HTML cards leave blank.
QStringList marksNoFaceDraws(const QStringList& marks);
