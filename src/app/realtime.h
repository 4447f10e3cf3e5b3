#pragma once
// Real-time updates of race days: the newest odds, results, cancellations, WIN5 and data-mining
// records of one race or day go through the store writers, and the day's change notices (horse
// weights, weather and going, scratchings, jockey, post-time and course changes) are patched into
// the stored race and runner lines. The top window's routines of the same names forward to these.
//
// Each routine makes its real-time reads on the JV-Link it is given (open, read every record,
// close), closes every read before it returns and shows failures in message boxes. It keeps no
// state apart from gRTOpenRet, the typed record buffers and, for the race card, gCardOdds and
// gCardNinki. A store error ends the routine with a box naming the file; the patches made before
// it stay.
#include "platform/jvlink.h"

#include <QByteArray>
#include <QString>

#include <functional>

class StringGridModel;
struct RealTimeRules;

class RealTimeUpdates {
public:
    explicit RealTimeUpdates(TJVLink& jv) : m_jv(jv) {}

    // Every kind of odds of one race (0B30, then 0B35 and 0B36 while every close succeeded); the
    // win odds and popularity are patched into the runner lines. With flg "frmMain" (the race
    // card) gCardOdds and gCardNinki get one element per stored runner in horse-number order and
    // stgR (when given) shows them in columns 16 and 17.
    void Update_Race_Odds(StringGridModel* stgR, const QString& flg, const QString& yr, const QString& md,
                          const QString& jcd, const QString& rnm);
    // Preliminary and final results of one race (0B12): race and runner lines of DataKubun 3 to 6
    // and 9, payouts.
    void Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm);
    // The cancellation of one race (0B12): records of DataKubun 9 only.
    void Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm);
    // The WIN5 record of a day (0B51).
    void Update_Win5_Info(const QString& yr, const QString& md);
    // The data-service predictions of a day: time type (0B13) for mflg "TIME", else match type (0B17).
    void Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg);
    // Horse weights of a day (0B11).
    void Update_Race_taiju(const QString& yr_str, const QString& md_str);
    // The day's event notices (0B14).
    void Update_Kaisai_joho(const QString& yr_str, const QString& md_str);
    // The day's scratchings ("1") and exclusions ("2") as 15-character groups: Year, MonthDay,
    // JyoCD, RaceNum, Umaban, DataKubun.
    QString Chk_KesiJo_Day(const QString& yr, const QString& md);
    // The status of one runner from the day's notices: "1", "2", another notice's DataKubun, or
    // empty when no notice names it.
    QString Chk_KesiJo_Uma(const QString& yr, const QString& md, const QString& jcd, const QString& rnm,
                           const QString& umaban);

private:
    enum class Take { Taken, Other, Stop };
    using Handler = std::function<Take(const QByteArray& rec, int len)>;

    // One real-time read; returns the result of its JVClose.
    int read(const RealTimeRules& rules, const QString& spec, const QString& key, const Handler& handle);
    void readLoop(const RealTimeRules& rules, const Handler& handle);
    void raceResults(const QString& yr, const QString& md, const QString& jcd, const QString& rnm, bool cancelOnly);
    void raceCardOdds(StringGridModel* stgR, const QString& yr, const QString& md, const QString& jcd,
                      const QString& rnm);
    // Runs a routine's body; a store error ends it with a box.
    void guarded(const std::function<void()>& body);

    TJVLink& m_jv;
};
