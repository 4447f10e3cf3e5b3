#pragma once
// Invented names: horses from the words of words.cpp, people from kanji name parts, owners,
// breeders and race names. Every name comes from the tables and a random source.
#include "rng.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <array>
#include <stdexcept>
#include <cstdint>

namespace jvgen {

struct HorseName {
    QString kana;   // full-width katakana, at most 9 characters
    QString eng;    // Latin letters
    QString origin; // what the name means
};

struct PersonName {
    QString kanji;     // surname, full-width space, given name
    QString kana;      // full-width katakana, surname and given name split by a full-width space
    QString eng;       // given name then surname
    QString shortName; // at most four characters
    QString surname;
};

struct RaceName {
    QString name, eng, short10, short6, short3;
};

// A horse name not yet in `used`, which it joins, that suits the sex (1 male, 2 female, 0 either):
// two words of the word table (of one language or two), or "X of Y", "The X Y", "XノY"; with an
// owner's crown name (an index of crownWords()) most often the crown and a word. The origin says
// what the words mean and where they come from.
HorseName makeHorseName(Rng& rng, QSet<QString>& used, int sex = 0, int crown = -1);
// The sex a horse name suits by its words (キング a male's, クイーン a female's): 1, 2, 0 for
// either, -1 for neither (words of both).
int horseNameSex(const QString& kana);
PersonName makePersonName(Rng& rng, bool female = false);
// A person from abroad: an initial and a katakana surname.
PersonName makeForeignName(Rng& rng);
// An owner: a person or a company (named without its company mark); returns the name and its
// katakana and Latin forms.
PersonName makeOwnerName(Rng& rng, bool company);
PersonName makeBreederName(Rng& rng);
// A name of `make` not yet in `used` (the names of the persons of one kind), which it joins.
template <typename Make>
PersonName uniqueName(QSet<QString>& used, Make make)
{
    for (int attempt = 0; attempt < 100000; ++attempt) {
        PersonName n = make();
        if (!used.contains(n.kanji)) {
            used.insert(n.kanji);
            return n;
        }
    }
    throw std::runtime_error("no name left");
}
// Racing silks: a body colour, a pattern in a second colour, and the sleeves' colour.
enum class SilksPattern { Hoop, TwoHoops, Stripes, Chevron, Stars, Sash, Checks, Diamonds, Diamond, Rings };
struct Silks {
    int body = 0, second = 0, sleeves = 0; // colours, see silksRgb
    SilksPattern pattern = SilksPattern::Hoop;
    QString text; // the description, as owner records carry it
};
Silks makeSilks(Rng& rng);
std::array<std::uint8_t, 3> silksRgb(int colour);
QString makeRegion(Rng& rng);
// Every race name is a word of one of two tables (the plain words, or the grand words of the
// biggest races) and a suffix: 0 特別, 1 ステークス, 2 賞, 3 カップ, 4 記念, 5 ジャンプステークス.
int raceWordCount(bool grand);
RaceName raceNameOf(bool grand, int word, int suffix);
// The months of a word's season (bit m for month m), 0 for a word of any season.
int raceWordSeason(bool grand, int word);
// A race name without its suffix, and the months of its word's season (0 for any season).
QString raceStem(const QString& name);
int raceSeason(const QString& name);

// Shift-JIS bytes of s cut to at most `width` bytes on a character boundary.
QByteArray fitSjis(const QString& s, int width);

} // namespace jvgen
