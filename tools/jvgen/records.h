#pragma once
// JV-Data records of the synthetic world, written field by field through the store's layouts.
#include "model.h"

#include <QByteArray>
#include <QDate>

#include <vector>

namespace jvgen {

struct ComboType;

// The public's win probabilities of a race's runners, from which every kind of odds and the
// payouts follow, so that they agree with each other.
class OddsBook {
public:
    explicit OddsBook(const Race& race);
    QByteArray o1(char dk, const QDate& made, const QDateTime& announced) const;
    QByteArray o2(char dk, const QDate& made, const QDateTime& announced) const;
    QByteArray o3(char dk, const QDate& made, const QDateTime& announced) const;
    QByteArray o4(char dk, const QDate& made, const QDateTime& announced) const;
    QByteArray o5(char dk, const QDate& made, const QDateTime& announced) const;
    QByteArray o6(char dk, const QDate& made, const QDateTime& announced) const;
    QByteArray hr(char dk, const QDate& made) const;

private:
    struct Combo {
        std::array<int, 3> k{}; // indices into m_uma
        int odds = 0, oddsHigh = 0, ninki = 0;
    };
    std::vector<Combo> ranked(std::vector<Combo> v) const;
    QByteArray combos(const ComboType& t, const std::vector<Combo>& v, char dk, const QDate& made,
                      const QDateTime& announced) const;
    double harville(int i, int j, int k) const;
    // Popularity of runner i in the place market.
    int placeNinki(std::size_t i) const;
    // What a placed runner pays (tenths) with the others placed, from the place stakes after the
    // take-out, never above its win odds.
    int placePay(std::size_t i, const std::vector<std::size_t>& placed) const;
    // What a pair pays in the quinella-place market with the three placed (a, b, c), never above
    // its quinella odds.
    int widePay(int i, int j, const std::array<int, 3>& placed) const;
    double wideShare(int i, int j) const { return m_wideShare[std::size_t(std::min(i, j))][std::size_t(std::max(i, j))]; }

    const Race& m_race;
    std::vector<int> m_uma, m_waku, m_win;
    std::vector<double> m_q;
    // The share of each runner's place stakes and each pair's quinella-place stakes in their pools.
    std::vector<double> m_placeShare;
    std::vector<std::vector<double>> m_wideShare;
    std::vector<std::vector<int>> m_pairOdds; // quinella odds of i < j
    std::vector<Combo> m_waku2, m_pair, m_wide, m_exacta, m_trio, m_tri;
    std::vector<int> m_placeLow, m_placeHigh;
    qint64 m_sales = 0; // win tickets sold; the other pools in proportion
};

struct Registrant {
    int horse;
    int futan;
};

QByteArray raRecord(const World& w, const Race& r, char dk, const QDate& made);
QByteArray seRecord(const World& w, const Race& r, const Runner& run, char dk, const QDate& made);
QByteArray tkRecord(const World& w, const Race& r, const std::vector<Registrant>& regs, const QDate& made);
// carry: the carry-over into this WIN5; a final record without a winning ticket adds to it and
// names the combination with a payout of 0 to 0 tickets.
QByteArray wfRecord(const std::vector<const Race*>& legs, char dk, const QDate& made, qint64& carry);
QByteArray umRecord(const World& w, const Horse& h, const QDate& made);
QByteArray ksRecord(const World& w, const Person& p, const QDate& made);
QByteArray chRecord(const World& w, const Person& p, const QDate& made);
QByteArray bnRecord(const Owner& o, const QDate& made);
QByteArray brRecord(const Breeder& b, const QDate& made);
QByteArray hnRecord(const World& w, const BreedingHorse& b, const QDate& made);
QByteArray skRecord(const World& w, const Horse& h, const QDate& made);
QByteArray ckRecord(const World& w, const Race& r, const Runner& run, const QDate& made);
QByteArray rcRecord(const World& w, const CourseRecord& rec, const QDate& made);
QByteArray hyRecord(const Horse& h, const QDate& made);
QByteArray hsRecord(const World& w, const Horse& h, const QDate& made);
QByteArray dmRecord(const Race& r, char dk, const QDate& made, int hhmm);
QByteArray tmRecord(const Race& r, char dk, const QDate& made, int hhmm);
// A training run: 4 furlongs on the slope, 6 on the woodchip course.
QByteArray hcRecord(const Horse& h, int tresen, const QDate& day, int hhmm, Rng& rng);
QByteArray wcRecord(const Horse& h, int tresen, const QDate& day, int hhmm, Rng& rng);

// The record delivered again with another data kind ('0' deletes it) and make date.
QByteArray remade(QByteArray rec, char dk, const QDate& made);

// Change notices of race day.
QByteArray whRecord(const World& w, const Race& r, const QDateTime& announced);
QByteArray weRecord(const MeetingDay& m, const QDate& day, const QDateTime& announced, int tenko, int siba, int dirt,
                    int tenkoBefore, int sibaBefore, int dirtBefore);
QByteArray avRecord(const World& w, const Race& r, const Runner& run, const QDateTime& announced);
QByteArray jcRecord(const World& w, const Race& r, const Runner& run, int jockeyBefore, int futanBefore,
                    const QDateTime& announced);
QByteArray tcRecord(const Race& r, int hassoBefore, const QDateTime& announced);
QByteArray ccRecord(const Race& r, int kyoriBefore, int trackBefore, const QDateTime& announced);

// The older format: a record of UM, BR, HN, SK or HS in its older layout (breeding numbers,
// breeder codes and names narrowed; the generator makes them of the form the conversion widens
// back), CK at the 6,864 bytes delivered for its older layout, any other record as it is.
QByteArray olderRecord(const QByteArray& rec);
// The older data spec delivering what a current one does (BLDN → BLOD, DIFN → DIFF, SNPN → SNAP,
// HOSN → HOSE); any other spec as it is.
const char* olderSpec(const char* spec);

} // namespace jvgen
