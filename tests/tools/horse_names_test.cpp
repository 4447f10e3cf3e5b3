// The generator's horse names: enough of them for the horses of many years, every one of words
// (at most nine katakana, never a number) with a meaning, suiting its sex, unique.
#include "names.h"
#include "words.h"

#include <gtest/gtest.h>

namespace {

bool katakana(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return (c >= u'ァ' && c <= u'ヶ') || c == u'ー'; });
}

TEST(HorseNames, TheHorsesOfManyYearsAllGetNamesOfWords)
{
    // Colts, fillies, geldings, foals of either sex, and horses of owners with crown names (of
    // every owner in turn): more names than sixteen years of the demo's world take.
    const struct {
        int sex;
        bool crowned;
    } kinds[] = {{1, false}, {2, false}, {3, false}, {0, false}, {1, true}, {2, true}};
    const int crowns = int(jvgen::crownWords().size());
    constexpr int kNames = 90000;
    jvgen::Rng rng(5);
    QSet<QString> used;
    QStringList bad;
    int crowned = 0;
    for (int i = 0; i < kNames; ++i) {
        const auto& k = kinds[i % std::size(kinds)];
        const int crown = k.crowned ? i / int(std::size(kinds)) % crowns : -1;
        const jvgen::HorseName n = jvgen::makeHorseName(rng, used, k.sex, crown);
        const int suits = jvgen::horseNameSex(n.kana);
        const bool sexOk = suits == 0 || (suits > 0 && (k.sex == 0 || suits == (k.sex == 2 ? 2 : 1)));
        if (n.kana.size() < 2 || n.kana.size() > 9 || !katakana(n.kana) || !sexOk || n.eng.isEmpty() || n.origin.isEmpty()
            || std::any_of(n.origin.begin(), n.origin.end(), [](QChar c) { return c.isDigit(); }))
            bad << n.kana + u' ' + n.origin;
        if (crown >= 0)
            crowned += n.kana.startsWith(jvgen::crownWords()[std::size_t(crown)].kana) && n.origin.startsWith(QStringLiteral("冠名＋"));
    }
    EXPECT_EQ(used.size(), kNames);
    EXPECT_TRUE(bad.isEmpty()) << bad.mid(0, 10).join(u'\n').toStdString();
    // Most horses of an owner with a crown name carry it.
    EXPECT_GT(crowned * 2, kNames / 3);
}

} // namespace
