#include "platform/fontfaces.h"

#include "platform/cp932.h"
#include "platform/truetype.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>

struct InstalledFaces::Face {
    QRawFont raw;
    TrueTypeFace tables;
    explicit Face(const QRawFont& r) : raw(r), tables([&r](const char* tag) { return r.fontTable(tag); }) {}
};

InstalledFaces::InstalledFaces(const QStringList& families)
{
    // Fonts are Qt's to find only under a GUI application.
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    for (const QString& family : families) {
        std::unique_ptr<Face> face;
        if (gui) {
            // Without the family Qt gives some other face: a face that is not the one asked for,
            // by any of its names (Qt may know it by the session's language's), is none.
            face = std::make_unique<Face>(QRawFont::fromFont(QFont(family)));
            if (!face->tables.isValid() || !face->tables.familyNames().contains(family, Qt::CaseInsensitive))
                face.reset();
        }
        m_faces.push_back(std::move(face));
    }
}

InstalledFaces::~InstalledFaces() = default;

int InstalledFaces::faceFor(char32_t ucs4, quint32* glyph) const
{
    for (size_t i = 0; i < m_faces.size(); ++i) {
        const Face* f = m_faces[i].get();
        if (!f)
            continue;
        const QList<quint32> glyphs = f->raw.glyphIndexesForString(QString::fromUcs4(&ucs4, 1));
        if (glyphs.size() == 1 && glyphs[0] != 0 && f->tables.hasGlyph(glyphs[0])) {
            if (glyph)
                *glyph = glyphs[0];
            return int(i);
        }
    }
    return -1;
}

const TrueTypeFace& InstalledFaces::tables(int i) const
{
    return m_faces[size_t(i)]->tables;
}

bool InstalledFaces::drawsAll(const QString& s) const
{
    if (cp932::canEncode(s))
        return true;
    for (const char32_t c : s.toUcs4())
        if (!cp932::canEncode(QString::fromUcs4(&c, 1)) && faceFor(c) < 0)
            return false;
    return true;
}

QStringList marksNoFaceDraws(const QStringList& marks)
{
    QStringList lacking;
    std::unique_ptr<InstalledFaces> faces; // looked up only for a mark code page 932 lacks
    for (const QString& m : marks) {
        if (cp932::canEncode(m) || lacking.contains(m))
            continue;
        if (!faces)
            faces = std::make_unique<InstalledFaces>(QStringList{kFaceGothic, kFaceSymbols});
        if (!faces->drawsAll(m))
            lacking.append(m);
    }
    return lacking;
}
