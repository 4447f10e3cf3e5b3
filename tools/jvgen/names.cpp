/*
 * Makes the invented names of the racing world: horse names kept unique through the caller's
 * `used` set, Japanese, foreign, owner and breeder names, silks, birthplaces and race names. Each
 * draw takes its randomness from the caller's Rng, so the same seed and the same order of calls
 * give the same names. The word lists are static tables built on first use. Race names are
 * addressed by an index into raceWords and an index into kSuffixes: raceWordCount, raceWordSeason
 * and raceNameOf take those indices, and raceStem and raceSeason work back from a finished name to
 * its word. fitSjis turns any of these texts into cp932 bytes cut to a fixed field width.
 */
#include "names.h"

#include "platform/cp932.h"
#include "store/text_helpers.h"
#include "words.h"

#include <QHash>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jvgen {

namespace {

// One entry of a name table, in kanji, katakana and roman letters; the pointers are to string
// literals, so entries live as long as the program.
struct NamePart {
    const char16_t* kanji;
    const char16_t* kana;
    const char* eng;
};

// Family names; makePersonName and makeBreederName draw from this list with equal odds, and no
// entry is longer than three characters.
const std::vector<NamePart>& surnames()
{
    static const std::vector<NamePart> s = {
        {u"佐藤", u"サトウ", "Sato"}, {u"鈴木", u"スズキ", "Suzuki"}, {u"高橋", u"タカハシ", "Takahashi"},
        {u"田中", u"タナカ", "Tanaka"}, {u"伊藤", u"イトウ", "Ito"}, {u"渡辺", u"ワタナベ", "Watanabe"},
        {u"山本", u"ヤマモト", "Yamamoto"}, {u"中村", u"ナカムラ", "Nakamura"}, {u"小林", u"コバヤシ", "Kobayashi"},
        {u"加藤", u"カトウ", "Kato"}, {u"吉田", u"ヨシダ", "Yoshida"}, {u"山田", u"ヤマダ", "Yamada"},
        {u"佐々木", u"ササキ", "Sasaki"}, {u"山口", u"ヤマグチ", "Yamaguchi"}, {u"松本", u"マツモト", "Matsumoto"},
        {u"井上", u"イノウエ", "Inoue"}, {u"木村", u"キムラ", "Kimura"}, {u"林", u"ハヤシ", "Hayashi"},
        {u"清水", u"シミズ", "Shimizu"}, {u"山崎", u"ヤマザキ", "Yamazaki"}, {u"森", u"モリ", "Mori"},
        {u"池田", u"イケダ", "Ikeda"}, {u"橋本", u"ハシモト", "Hashimoto"}, {u"阿部", u"アベ", "Abe"},
        {u"石川", u"イシカワ", "Ishikawa"}, {u"前田", u"マエダ", "Maeda"}, {u"藤田", u"フジタ", "Fujita"},
        {u"小川", u"オガワ", "Ogawa"}, {u"岡田", u"オカダ", "Okada"}, {u"長谷川", u"ハセガワ", "Hasegawa"},
        {u"村上", u"ムラカミ", "Murakami"}, {u"近藤", u"コンドウ", "Kondo"}, {u"石井", u"イシイ", "Ishii"},
        {u"坂本", u"サカモト", "Sakamoto"}, {u"遠藤", u"エンドウ", "Endo"}, {u"青木", u"アオキ", "Aoki"},
        {u"藤井", u"フジイ", "Fujii"}, {u"西村", u"ニシムラ", "Nishimura"}, {u"福田", u"フクダ", "Fukuda"},
        {u"太田", u"オオタ", "Ota"}, {u"三浦", u"ミウラ", "Miura"}, {u"岡本", u"オカモト", "Okamoto"},
        {u"松田", u"マツダ", "Matsuda"}, {u"中川", u"ナカガワ", "Nakagawa"}, {u"原", u"ハラ", "Hara"},
        {u"小野", u"オノ", "Ono"}, {u"竹内", u"タケウチ", "Takeuchi"}, {u"金子", u"カネコ", "Kaneko"},
        {u"和田", u"ワダ", "Wada"}, {u"野口", u"ノグチ", "Noguchi"}, {u"菅原", u"スガワラ", "Sugawara"},
        {u"桜井", u"サクライ", "Sakurai"}, {u"大野", u"オオノ", "Ohno"}, {u"杉山", u"スギヤマ", "Sugiyama"},
        {u"千葉", u"チバ", "Chiba"}, {u"久保", u"クボ", "Kubo"}, {u"宮本", u"ミヤモト", "Miyamoto"},
        {u"松井", u"マツイ", "Matsui"}, {u"河野", u"コウノ", "Kono"}, {u"内田", u"ウチダ", "Uchida"},
        {u"平野", u"ヒラノ", "Hirano"}, {u"高木", u"タカギ", "Takagi"}, {u"安藤", u"アンドウ", "Ando"},
        {u"島田", u"シマダ", "Shimada"}, {u"工藤", u"クドウ", "Kudo"}, {u"上田", u"ウエダ", "Ueda"},
        {u"酒井", u"サカイ", "Sakai"}, {u"横山", u"ヨコヤマ", "Yokoyama"}, {u"宮崎", u"ミヤザキ", "Miyazaki"},
        {u"大塚", u"オオツカ", "Otsuka"}, {u"小島", u"コジマ", "Kojima"}, {u"柴田", u"シバタ", "Shibata"},
    };
    return s;
}

// Given names, by sex; the male list serves whenever `female` is false.
const std::vector<NamePart>& givenNames(bool female)
{
    static const std::vector<NamePart> m = {
        {u"健一", u"ケンイチ", "Kenichi"}, {u"大輔", u"ダイスケ", "Daisuke"}, {u"翔太", u"ショウタ", "Shota"},
        {u"拓也", u"タクヤ", "Takuya"}, {u"雄一", u"ユウイチ", "Yuichi"}, {u"直樹", u"ナオキ", "Naoki"},
        {u"和也", u"カズヤ", "Kazuya"}, {u"浩二", u"コウジ", "Koji"}, {u"誠", u"マコト", "Makoto"},
        {u"隆", u"タカシ", "Takashi"}, {u"亮", u"リョウ", "Ryo"}, {u"悠斗", u"ユウト", "Yuto"},
        {u"蓮", u"レン", "Ren"}, {u"大樹", u"ダイキ", "Daiki"}, {u"翼", u"ツバサ", "Tsubasa"},
        {u"真司", u"シンジ", "Shinji"}, {u"勇気", u"ユウキ", "Yuki"}, {u"博之", u"ヒロユキ", "Hiroyuki"},
        {u"昌弘", u"マサヒロ", "Masahiro"}, {u"幸一", u"コウイチ", "Koichi"}, {u"徹", u"トオル", "Toru"},
        {u"聡", u"サトシ", "Satoshi"}, {u"修", u"オサム", "Osamu"}, {u"剛", u"ツヨシ", "Tsuyoshi"},
        {u"智也", u"トモヤ", "Tomoya"}, {u"恭平", u"キョウヘイ", "Kyohei"}, {u"達也", u"タツヤ", "Tatsuya"},
        {u"良太", u"リョウタ", "Ryota"}, {u"晃", u"アキラ", "Akira"}, {u"圭介", u"ケイスケ", "Keisuke"},
        {u"康平", u"コウヘイ", "Kohei"}, {u"陽介", u"ヨウスケ", "Yosuke"}, {u"崇", u"タカシ", "Takashi"},
        {u"一真", u"カズマ", "Kazuma"}, {u"健太", u"ケンタ", "Kenta"}, {u"俊介", u"シュンスケ", "Shunsuke"},
        {u"雄大", u"ユウダイ", "Yudai"}, {u"隼人", u"ハヤト", "Hayato"}, {u"武史", u"タケシ", "Takeshi"},
        {u"秀樹", u"ヒデキ", "Hideki"}, {u"正人", u"マサト", "Masato"}, {u"優作", u"ユウサク", "Yusaku"},
    };
    static const std::vector<NamePart> f = {
        {u"美咲", u"ミサキ", "Misaki"}, {u"菜々", u"ナナ", "Nana"}, {u"彩", u"アヤ", "Aya"},
        {u"由美", u"ユミ", "Yumi"}, {u"結衣", u"ユイ", "Yui"}, {u"千尋", u"チヒロ", "Chihiro"},
        {u"真央", u"マオ", "Mao"}, {u"優奈", u"ユウナ", "Yuna"}, {u"明日香", u"アスカ", "Asuka"},
        {u"恵", u"メグミ", "Megumi"}, {u"沙織", u"サオリ", "Saori"}, {u"久美子", u"クミコ", "Kumiko"},
    };
    return female ? f : m;
}

QString fromU16(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// The ideographic (full-width) space set between a surname and a given name in the kanji and kana
// forms.
const QString kFullSpace = QStringLiteral("　");

} // namespace

// Encodes `s` to cp932 and keeps a prefix of at most `width` bytes, cut where
// cp932::boundaryAtOrBefore puts it. The cache is thread_local, so threads never share it and need
// no lock.
QByteArray fitSjis(const QString& s, int width)
{
    // The same names are written again and again: each is encoded once.
    static thread_local QHash<QString, QByteArray> encoded;
    auto it = encoded.constFind(s);
    if (it == encoded.constEnd())
        it = encoded.insert(s, cp932::encode(s));
    const QByteArray& b = *it;
    return b.left(cp932::boundaryAtOrBefore(b.constData(), b.size(), width));
}

// Tells from its gendered words which sex a name suits: 1 colt, 2 filly, 0 for no gendered word,
// -1 when words of both sexes appear.
int horseNameSex(const QString& kana)
{
    // Words that make a name a colt's or a filly's.
    static const std::vector<std::pair<QString, int>> gendered = [] {
        std::vector<std::pair<QString, int>> g;
        for (const NameWord& w : horseWords())
            if (w.sex != 0)
                g.push_back({w.kana, w.sex});
        return g;
    }();
    bool m = false, f = false;
    for (const auto& [word, sex] : gendered) {
        // A substring test, so a gendered word counts wherever it falls in the name, even inside a
        // longer word.
        if (kana.contains(word)) {
            m = m || sex == 1;
            f = f || sex == 2;
        }
    }
    return m && f ? -1 : m ? 1 : f ? 2 : 0;
}

// Draws names until one is free in `used`, fits in nine kana and suits `sex`; the name is added to
// `used` before it is returned. `crown` is an index into crownWords(), or negative for a horse
// with no owner's prefix.
HorseName makeHorseName(Rng& rng, QSet<QString>& used, int sex, int crown)
{
    const std::vector<NameWord>& words = horseWords();
    // A gelding's name is a colt's.
    const int want = sex == 3 ? 1 : sex;
    // A neutral name suits any horse; a gendered one suits only that sex or an unknown sex (0); a
    // name with words of both sexes (-1) suits none.
    const auto suits = [want](const QString& kana) {
        const int s = horseNameSex(kana);
        return s == 0 || (s > 0 && (want == 0 || s == want));
    };
    // Words of a language: English ones for "X of Y" and "The X Y", Japanese ones for "XノY".
    const auto pickOf = [&](const QString& lang) -> const NameWord& {
        for (;;)
            if (const NameWord& w = rng.pick(words); w.lang == lang)
                return w;
    };
    static const QString english = QStringLiteral("英"), japanese = QStringLiteral("日");
    // The words are many and the names few beside them: a free name is found in a few tries.
    for (int attempt = 0; attempt < 1000000; ++attempt) {
        HorseName n;
        const double form = rng.real();
        if (crown >= 0 && form < 0.7) {
            const NameWord& c = crownWords()[std::size_t(crown)];
            const NameWord& a = rng.pick(words);
            // The third part says where the name comes from: 冠名 followed by the word's origin.
            n = {c.kana + a.kana, c.eng + u' ' + a.eng, QStringLiteral("冠名＋") + a.origin()};
        } else if (form < 0.05) {
            const NameWord& a = pickOf(english);
            const NameWord& b = pickOf(english);
            // In the meaning, Y comes first and X second ("Y's X"), and the text is tagged as
            // English.
            n = {a.kana + QStringLiteral("オブ") + b.kana, a.eng + QStringLiteral(" of ") + b.eng, b.meaning + u'の' + a.meaning + QStringLiteral("（英）")};
        } else if (form < 0.08) {
            const NameWord& a = pickOf(english);
            const NameWord& b = pickOf(english);
            n = {QStringLiteral("ザ") + a.kana + b.kana, QStringLiteral("The ") + a.eng + u' ' + b.eng, QStringLiteral("定冠詞＋") + a.origin() + u'＋' + b.origin()};
        } else if (form < 0.13) {
            const NameWord& a = pickOf(japanese);
            const NameWord& b = pickOf(japanese);
            n = {a.kana + u'ノ' + b.kana, a.eng + QStringLiteral(" no ") + b.eng, a.meaning + u'の' + b.meaning};
        } else {
            const NameWord& a = rng.pick(words);
            const NameWord& b = rng.pick(words);
            // Two draws of the same word are rejected only in this pattern; the others may repeat
            // a word.
            if (&a == &b)
                continue;
            n = {a.kana + b.kana, a.eng + u' ' + b.eng, a.origin() + u'＋' + b.origin()};
        }
        // The length is measured in UTF-16 units of the katakana form, and the sex test is made on
        // the finished name, with the crown word included.
        if (n.kana.size() > 9 || used.contains(n.kana) || !suits(n.kana))
            continue;
        used.insert(n.kana);
        return n;
    }
    // Reached only after a million rejected draws.
    throw std::runtime_error("no horse name left");
}

// A Japanese name: the kanji and kana forms are surname, full-width space, given name; the English
// form puts the given name first.
PersonName makePersonName(Rng& rng, bool female)
{
    const NamePart& s = rng.pick(surnames());
    const NamePart& g = rng.pick(givenNames(female));
    PersonName n;
    n.surname = fromU16(s.kanji);
    n.kanji = n.surname + kFullSpace + fromU16(g.kanji);
    n.kana = fromU16(s.kana) + kFullSpace + fromU16(g.kana);
    n.eng = QString::fromLatin1(g.eng) + u' ' + QString::fromLatin1(s.eng);
    // Surnames of up to three characters take the first character of the given name instead (佐藤
    // and 健一 give 佐藤健). Only a longer surname keeps this four-character cut.
    n.shortName = (n.surname + fromU16(g.kanji)).left(4);
    if (n.surname.size() + 1 <= 4)
        n.shortName = (n.surname + fromU16(g.kanji).left(1));
    return n;
}

// A foreign name: a three-syllable katakana surname and a roman initial for the given name.
PersonName makeForeignName(Rng& rng)
{
    // Invented surnames of three syllables; an initial stands for the given name.
    static const std::vector<NamePart> syllables = {
        {u"ラ", u"ラ", "La"}, {u"ヴェ", u"ヴェ", "Ve"}, {u"ロ", u"ロ", "Ro"}, {u"ミ", u"ミ", "Mi"},
        {u"サ", u"サ", "Sa"}, {u"ド", u"ド", "Do"}, {u"ク", u"ク", "Cu"}, {u"ト", u"ト", "To"},
        {u"レ", u"レ", "Re"}, {u"マ", u"マ", "Ma"}, {u"ニ", u"ニ", "Ni"}, {u"ル", u"ル", "Lu"},
        {u"ベ", u"ベ", "Be"}, {u"ガ", u"ガ", "Ga"}, {u"リ", u"リ", "Ri"}, {u"ノ", u"ノ", "No"},
    };
    static const char* const initials = "ACDEGHJLMNPRST";
    QString kana;
    QString eng;
    // Syllables may repeat. Only the first is capitalised in English, so ラ, ヴェ and ロ give
    // "Lavero".
    for (int k = 0; k < 3; ++k) {
        const NamePart& p = rng.pick(syllables);
        kana += fromU16(p.kana);
        eng += k == 0 ? QString::fromLatin1(p.eng) : QString::fromLatin1(p.eng).toLower();
    }
    // An inclusive index over the fourteen letters of `initials`.
    const QChar initial = QLatin1Char(initials[rng.range(0, int(qstrlen(initials)) - 1)]);
    PersonName n;
    n.surname = kana;
    // The kanji form is initial, dot, then surname, with the initial and dot made full-width; the
    // kana form puts the surname first, then a full-width space and the initial.
    n.kanji = Cnv_Str_FullWidth(QString(initial) + u'.') + kana;
    n.kana = kana + kFullSpace + Cnv_Str_FullWidth(QString(initial));
    n.eng = QString(initial) + QStringLiteral(". ") + eng;
    // The first four katakana of the surname, with no initial.
    n.shortName = kana.left(4);
    return n;
}

// A private owner is a person, female one time in ten. A company is a horse-name word followed by
// one of four kinds, and its kanji form is written in katakana like its kana form.
PersonName makeOwnerName(Rng& rng, bool company)
{
    if (!company)
        return makePersonName(rng, rng.chance(0.1));
    const NameWord& a = rng.pick(horseWords());
    static const char16_t* const kinds[] = {u"レーシング", u"ホールディングス", u"ファーム", u"クラブ"};
    static const char* const kindsEng[] = {"Racing", "Holdings", "Farm", "Club"};
    // `k` indexes both kinds and kindsEng, so the two arrays must keep the same order and length.
    const int k = rng.range(0, 3);
    PersonName n;
    n.kanji = a.kana + fromU16(kinds[k]);
    n.kana = a.kana + fromU16(kinds[k]);
    n.eng = a.eng + u' ' + QString::fromLatin1(kindsEng[k]);
    n.shortName = a.kana.left(4);
    n.surname = a.kana;
    return n;
}

// The single draw of `form` chooses the kind: below 0.25 a person, 0.25 to 0.55 a surname with 牧場,
// 0.55 to 0.7 a surname with ファーム, 0.7 to 0.85 a word with ファーム, and the rest a word with スタッド.
PersonName makeBreederName(Rng& rng)
{
    // A family's farm, a breeder by name, or a farm or stud named by a word.
    const double form = rng.real();
    if (form < 0.25) {
        PersonName n = makePersonName(rng, rng.chance(0.1));
        n.shortName = n.kanji.left(4);
        return n;
    }
    PersonName n;
    if (form < 0.7) {
        const NamePart& s = rng.pick(surnames());
        const bool bokujo = form < 0.55;
        n.kanji = fromU16(s.kanji) + (bokujo ? QStringLiteral("牧場") : QStringLiteral("ファーム"));
        n.kana = fromU16(s.kana) + (bokujo ? QStringLiteral("ボクジョウ") : QStringLiteral("ファーム"));
        n.eng = QString::fromLatin1(s.eng) + (bokujo ? QStringLiteral(" Bokujo") : QStringLiteral(" Farm"));
        n.surname = fromU16(s.kanji);
    } else {
        const NameWord& a = rng.pick(horseWords());
        const bool farm = form < 0.85;
        n.kanji = a.kana + (farm ? QStringLiteral("ファーム") : QStringLiteral("スタッド"));
        n.kana = n.kanji;
        n.eng = a.eng + (farm ? QStringLiteral(" Farm") : QStringLiteral(" Stud"));
        n.surname = a.kana;
    }
    n.shortName = n.kanji.left(4);
    return n;
}

namespace {

// A silks colour: its Japanese name and an RGB value for drawing it.
struct SilksColour {
    const char16_t* name;
    std::array<std::uint8_t, 3> rgb;
};

// Indices into this list are the colour numbers that Silks stores and that silksRgb reads.
const std::vector<SilksColour>& silksColours()
{
    static const std::vector<SilksColour> c = {
        {u"青", {30, 60, 200}},     {u"赤", {210, 30, 30}},    {u"黄", {240, 210, 20}},   {u"緑", {20, 140, 60}},
        {u"紫", {120, 40, 150}},    {u"桃", {240, 140, 180}},  {u"白", {250, 250, 250}},  {u"黒", {20, 20, 20}},
        {u"水色", {120, 200, 240}}, {u"橙", {240, 130, 20}},   {u"茶", {120, 70, 30}},    {u"海老", {150, 40, 50}},
    };
    return c;
}

// A pattern name. makeSilks casts an index into this list to SilksPattern and reads the list back
// with the same index for the text.
const std::vector<QString>& silksPatterns()
{
    static const std::vector<QString> p = {
        QStringLiteral("一本輪"), QStringLiteral("二本輪"), QStringLiteral("縦縞"), QStringLiteral("山形一本輪"),
        QStringLiteral("星散らし"), QStringLiteral("襷"), QStringLiteral("元禄"), QStringLiteral("菱山形"),
        QStringLiteral("ダイヤモンド"), QStringLiteral("銭形散らし"),
    };
    return p;
}

// A uniform index 0..n-1, as the other draws here use rng.range with both ends included.
int pickIndex(Rng& rng, std::size_t n)
{
    return rng.range(0, int(n) - 1);
}

} // namespace

// The body, second and sleeve colours are drawn on their own, so any of them may be the same
// colour.
Silks makeSilks(Rng& rng)
{
    Silks s;
    s.body = pickIndex(rng, silksColours().size());
    s.second = pickIndex(rng, silksColours().size());
    s.pattern = SilksPattern(pickIndex(rng, silksPatterns().size()));
    s.sleeves = pickIndex(rng, silksColours().size());
    const auto name = [](int c) { return fromU16(silksColours()[std::size_t(c)].name); };
    // The text is body colour, a comma, the second colour with the pattern, a comma, then the
    // sleeve colour with 袖, e.g. 青，赤縦縞，白袖.
    s.text = name(s.body) + QStringLiteral("，") + name(s.second) + silksPatterns()[std::size_t(s.pattern)]
        + QStringLiteral("，") + name(s.sleeves) + QStringLiteral("袖");
    return s;
}

// Looks up a colour number from makeSilks in the colour table.
std::array<std::uint8_t, 3> silksRgb(int colour)
{
    return silksColours()[std::size_t(colour)].rgb;
}

// A birthplace drawn with equal odds from a short list of places.
QString makeRegion(Rng& rng)
{
    static const std::vector<QString> places = {
        QStringLiteral("日高町"), QStringLiteral("新ひだか町"), QStringLiteral("浦河町"), QStringLiteral("新冠町"),
        QStringLiteral("安平町"), QStringLiteral("千歳市"), QStringLiteral("むかわ町"), QStringLiteral("様似町"),
        QStringLiteral("平取町"), QStringLiteral("えりも町"), QStringLiteral("洞爺湖町"), QStringLiteral("鹿児島県"),
    };
    return rng.pick(places);
}

namespace {

// A word of race names. A season may run over the new year: from 12 to 2 means December to
// February.
struct Word {
    std::u16string kanji;
    std::string eng;
    int from = 0, to = 0; // the months of its season, 0 for a word of any season
};

// `grand` selects the words of the major races, none of which have a season; otherwise the plain
// list. Indices into either list are what raceNameOf and raceWordSeason take, so the lists' order
// must stay fixed.
const std::vector<Word>& raceWords(bool grand)
{
    // The plain words: words of the seasons and of nature, then place names made of a first and
    // a second part (as a racecourse names its races after the places around it).
    static const std::vector<Word> words = [] {
        std::vector<Word> v = {
            {u"若葉", "Wakaba", 4, 5}, {u"白梅", "Hakubai", 1, 2}, {u"青葉", "Aoba", 5, 6}, {u"若潮", "Wakashio", 1, 1},
            {u"朝霧", "Asagiri", 9, 11}, {u"夕凪", "Yunagi", 7, 8}, {u"秋桜", "Akizakura", 9, 10}, {u"初雪", "Hatsuyuki", 11, 12},
            {u"銀嶺", "Ginrei", 12, 2}, {u"紫陽花", "Ajisai", 6, 7}, {u"向日葵", "Himawari", 7, 8}, {u"鈴蘭", "Suzuran", 5, 6},
            {u"月見", "Tsukimi", 9, 10}, {u"星空", "Hoshizora"}, {u"白鷺", "Shirasagi"}, {u"雲雀", "Hibari", 3, 5},
            {u"潮騒", "Shiosai", 7, 8}, {u"松風", "Matsukaze"}, {u"翠嵐", "Suiran"}, {u"清流", "Seiryu"},
            {u"碧海", "Hekikai"}, {u"黎明", "Reimei"}, {u"錦秋", "Kinshu", 10, 11}, {u"早春", "Soshun", 2, 3},
            {u"晩秋", "Banshu", 11, 11}, {u"初夏", "Shoka", 5, 6}, {u"花水木", "Hanamizuki", 4, 5}, {u"山茶花", "Sazanka", 11, 12},
            {u"金木犀", "Kinmokusei", 9, 10}, {u"菜の花", "Nanohana", 2, 4}, {u"木枯", "Kogarashi", 11, 12}, {u"春風", "Harukaze", 3, 4},
        };
        static const std::pair<const char16_t*, const char*> first[] = {
            {u"高", "Taka"}, {u"松", "Matsu"}, {u"杉", "Sugi"}, {u"柏", "Kashiwa"}, {u"桐", "Kiri"}, {u"藤", "Fuji"},
            {u"若", "Waka"}, {u"白", "Shira"}, {u"青", "Ao"}, {u"赤", "Aka"}, {u"黒", "Kuro"}, {u"大", "O"},
            {u"小", "Ko"}, {u"長", "Naga"}, {u"広", "Hiro"}, {u"深", "Fuka"}, {u"新", "Nii"}, {u"古", "Furu"},
            {u"北", "Kita"}, {u"南", "Minami"}, {u"東", "Higashi"}, {u"西", "Nishi"}, {u"金", "Kana"}, {u"玉", "Tama"},
            {u"清", "Kiyo"}, {u"鶴", "Tsuru"}, {u"鷹", "Taka"}, {u"岩", "Iwa"}, {u"石", "Ishi"}, {u"宮", "Miya"},
            {u"千", "Chi"}, {u"福", "Fuku"}, {u"豊", "Toyo"}, {u"富", "Tomi"}, {u"平", "Hira"}, {u"中", "Naka"},
            {u"上", "Kami"}, {u"川", "Kawa"}, {u"水", "Mizu"}, {u"森", "Mori"}, {u"竹", "Take"}, {u"稲", "Ina"},
        };
        static const std::pair<const char16_t*, const char*> second[] = {
            {u"山", "yama"}, {u"川", "kawa"}, {u"浜", "hama"}, {u"島", "shima"}, {u"原", "hara"}, {u"野", "no"},
            {u"沢", "sawa"}, {u"谷", "tani"}, {u"岡", "oka"}, {u"坂", "saka"}, {u"峰", "mine"}, {u"浦", "ura"},
            {u"崎", "saki"}, {u"里", "sato"}, {u"森", "mori"}, {u"丘", "oka"}, {u"台", "dai"}, {u"田", "ta"},
            {u"津", "tsu"}, {u"滝", "taki"}, {u"橋", "hashi"}, {u"瀬", "se"}, {u"泉", "izumi"}, {u"江", "e"},
            {u"岬", "misaki"}, {u"尾", "o"}, {u"城", "shiro"}, {u"宮", "miya"}, {u"井", "i"}, {u"磯", "iso"},
            {u"倉", "kura"}, {u"根", "ne"},
        };
        // Every first part with every second part, leaving out pairs of the same character such as
        // 川川. The combinations have no season, because from and to stay 0.
        for (const auto& [a, aEng] : first)
            for (const auto& [b, bEng] : second)
                if (std::u16string_view(a) != std::u16string_view(b))
                    v.push_back({std::u16string(a) + b, std::string(aEng) + bEng});
        return v;
    }();
    static const std::vector<Word> grandWords = {
        {u"蒼穹", "Sokyu"}, {u"瑞穂", "Mizuho"}, {u"鳳凰", "Hoo"}, {u"麒麟", "Kirin"},
        {u"白虎", "Byakko"}, {u"青龍", "Seiryu"}, {u"朱雀", "Suzaku"}, {u"玄武", "Genbu"},
        {u"光明", "Komyo"}, {u"栄冠", "Eikan"}, {u"飛翔", "Hisho"}, {u"雷鳴", "Raimei"},
        {u"天馬", "Temma"}, {u"北辰", "Hokushin"}, {u"旭日", "Kyokujitsu"}, {u"紫雲", "Shiun"},
        {u"大鵬", "Taiho"}, {u"金鵄", "Kinshi"}, {u"銀河", "Ginga"}, {u"日輪", "Nichirin"},
        {u"彩雲", "Saiun"}, {u"雄峰", "Yuho"}, {u"瑞雲", "Zuiun"}, {u"凱歌", "Gaika"},
        {u"天翔", "Tensho"}, {u"金剛", "Kongo"}, {u"紫宸", "Shishin"}, {u"鳳雛", "Hosu"},
        {u"昇竜", "Shoryu"}, {u"大空", "Ozora"}, {u"黄金", "Kogane"}, {u"萬里", "Banri"},
        {u"宝冠", "Hokan"}, {u"翔鶴", "Shokaku"},
    };
    return grand ? grandWords : words;
}

struct Suffix {
    const char16_t* kanji;
    const char* eng;
    const char16_t* short1;
};
// Each suffix in kanji, its English with a leading space, and the short form for abbreviated
// names. raceStem depends on ジャンプステークス coming after ステークス.
const Suffix kSuffixes[] = {
    {u"特別", " Tokubetsu", u"特"}, {u"ステークス", " Stakes", u"Ｓ"}, {u"賞", " Sho", u"賞"},
    {u"カップ", " Cup", u"Ｃ"}, {u"記念", " Kinen", u"記念"}, {u"ジャンプステークス", " Jump Stakes", u"ＪＳ"},
};

} // namespace

int raceWordCount(bool grand)
{
    return int(raceWords(grand).size());
}

// Returns a bit mask with bit m set for each month m (1..12) of the word's season, or 0 for a word
// of any season.
int raceWordSeason(bool grand, int word)
{
    const Word& w = raceWords(grand)[std::size_t(word)];
    int months = 0;
    // The step m % 12 + 1 wraps December to January. For 12 to 2 it sets bits 12, 1 and 2, then
    // stops at 2. A word with from 0 never enters the loop.
    for (int m = w.from; w.from > 0; m = m % 12 + 1) {
        months |= 1 << m;
        if (m == w.to)
            break;
    }
    return months;
}

// Builds the full name, the English name and the short forms from a word and a suffix.
RaceName raceNameOf(bool grand, int word, int suffix)
{
    const Word& w = raceWords(grand)[std::size_t(word)];
    const Suffix& s = kSuffixes[suffix];
    RaceName r;
    const QString stem = QString::fromStdU16String(w.kanji);
    r.name = stem + fromU16(s.kanji);
    r.eng = QString::fromStdString(w.eng) + QString::fromLatin1(s.eng);
    // A name longer than its ten-character field is shortened as the service does, by its
    // suffix's short form ("白鷺ＪＳ"), never cut.
    r.short10 = r.name.size() <= 10 ? r.name : (stem + fromU16(s.short1)).left(10);
    // Always built from the short form, so 白鷺ステークス gives 白鷺Ｓ; a stem of six characters or more
    // loses its suffix.
    r.short6 = (stem + fromU16(s.short1)).left(6);
    r.short3 = stem.left(3);
    return r;
}

// Removes a known suffix and returns the word in front of it, or the whole name when no suffix
// matches or the name is nothing but a suffix.
QString raceStem(const QString& name)
{
    // The longest suffix first: ジャンプステークス ends in ステークス.
    for (int k = int(std::size(kSuffixes)) - 1; k >= 0; --k) {
        const QString s = fromU16(kSuffixes[k].kanji);
        if (name.endsWith(s) && name.size() > s.size())
            return name.chopped(s.size());
    }
    return name;
}

// The month mask of a race name's word, found through its stem; a name whose stem is not a plain
// word with a season gives 0.
int raceSeason(const QString& name)
{
    // Words by stem, looked up once.
    static const QHash<QString, int> seasons = [] {
        QHash<QString, int> h;
        for (int w = 0; w < raceWordCount(false); ++w)
            if (const int months = raceWordSeason(false, w))
                h.insert(QString::fromStdU16String(raceWords(false)[std::size_t(w)].kanji), months);
        return h;
    }();
    return seasons.value(raceStem(name));
}

} // namespace jvgen
