#pragma once
// The race-day runs on the real windows: the top window's real-time routines and the race cards
// among its MDI children.
#include "racecard/raceday.h"

#include <QPointer>

class TfrTop;
class TMdiChild;

class TopRaceDayFeed : public RaceDayFeed {
public:
    explicit TopRaceDayFeed(TfrTop& Top) : m_top(Top) {}
    QString Chk_KesiJo_Day(const QString& yr, const QString& md) override;
    void Update_Kaisai_joho(const QString& yr, const QString& md) override;
    void Update_Race_taiju(const QString& yr, const QString& md) override;
    void Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg) override;
    void Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm) override;
    void Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm) override;
    void Update_Race_Odds(const QString& flg, const QString& yr, const QString& md, const QString& jcd,
                          const QString& rnm) override;
    void Update_Win5_Info(const QString& yr, const QString& md) override;

private:
    TfrTop& m_top;
};

// The top window's MDI children; a card that closed meanwhile is passed over, and a store file
// that cannot be read while a card reloads shows its box and the run goes on.
class TopRaceCards : public RaceCardRegistry {
public:
    explicit TopRaceCards(TfrTop& Top) : m_top(Top) {}
    QList<OpenCard> openCards() override;
    void refreshCard(int i, CardRefresh how) override;

private:
    TfrTop& m_top;
    QList<QPointer<TMdiChild>> m_last;
};
