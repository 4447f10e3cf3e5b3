/*
 * Adapts the top window to the race-day run interfaces. TopRaceDayFeed passes each call to the top
 * window's routine of the same name. TopRaceCards lists the MDI children and reloads the race
 * cards among them. openCards records the children in m_last as guarded pointers, so refreshCard's
 * index refers to the last listing, and a window closed since then gives null and is skipped.
 */
#include "racecard/raceday_top.h"

#include "app/frtop.h"
#include "platform/numfmt.h"
#include "racecard/frmain.h"
#include "racecard/racecard_dclr.h"
#include "store/odds.h"
#include "store/race_status.h"
#include "store/storefile.h"

#include <QLabel>
#include <QPushButton>

QString TopRaceDayFeed::Chk_KesiJo_Day(const QString& yr, const QString& md)
{
    return m_top.Chk_KesiJo_Day(yr, md);
}

void TopRaceDayFeed::Update_Kaisai_joho(const QString& yr, const QString& md)
{
    m_top.Update_Kaisai_joho(yr, md);
}

void TopRaceDayFeed::Update_Race_taiju(const QString& yr, const QString& md)
{
    m_top.Update_Race_taiju(yr, md);
}

void TopRaceDayFeed::Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg)
{
    m_top.Update_Data_Mining(yr, md, mflg);
}

void TopRaceDayFeed::Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm)
{
    m_top.Update_Race_sokuho(yr, md, jcd, rnm);
}

void TopRaceDayFeed::Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm)
{
    m_top.Update_Cancel_Race(yr, md, jcd, rnm);
}

void TopRaceDayFeed::Update_Race_Odds(const QString& flg, const QString& yr, const QString& md, const QString& jcd,
                                      const QString& rnm)
{
    // The null first argument means no grid: the odds are only stored.
    m_top.Update_Race_Odds(nullptr, flg, yr, md, jcd, rnm);
}

void TopRaceDayFeed::Update_Win5_Info(const QString& yr, const QString& md)
{
    m_top.Update_Win5_Info(yr, md);
}

QList<OpenCard> TopRaceCards::openCards()
{
    QList<OpenCard> out;
    // Rebuilt on every listing so that its indices match the list returned.
    m_last.clear();
    for (TMdiChild* child : m_top.MDIChildren()) {
        // Other windows keep an empty key and post time, which Is_Refreshed_Card never takes.
        OpenCard c{child->windowTitle(), {}, {}};
        if (auto* card = qobject_cast<TfrMain*>(child)) {
            c.key = card->raceKey();
            c.postTime = card->lbl_h_time->text();
        }
        out << c;
        m_last << child;
    }
    return out;
}

void TopRaceCards::refreshCard(int i, CardRefresh how)
{
    auto* card = qobject_cast<TfrMain*>(m_last.value(i).data());
    if (!card)
        return;
    try {
        // Emptied so that Shutuba_shori reloads the card's own race rather than the list's or a
        // special registration.
        gOpnShuRcList = 0;
        gOpnShuToku = 0;
        card->Shutuba_shori();
        const RaceKey& k = card->raceKey();
        // The odds button stays enabled while Chk_Odds_Fin returns an empty text.
        card->btnOddsGet->setEnabled(Chk_Odds_Fin(k.Year, k.MonthDay, k.JyoCD, k.RaceNum).isEmpty());
        if (how != CardRefresh::RaceList)
            return;
        // The horse-mark button is shown only for a central race whose first runner row holds a
        // positive number in column 1.
        card->btnTgtMark->setVisible(numfmt::strToIntDef(card->stgUmaList->Cells(1, 1).trimmed(), 0) > 0
                                     && k.isJra());
        // A stopped race shows "<中止>" with both buttons off; otherwise the result tab is reloaded.
        if (Chk_Race_Stop(k.Year, k.MonthDay, k.JyoCD, k.RaceNum)) {
            card->lbl_Cancel->setText(QStringLiteral("<中止>"));
            card->lbl_Cancel->show();
            card->btnOddsGet->setEnabled(false);
            card->btnResult->setEnabled(false);
        } else {
            card->RaceRes_shori();
        }
    } catch (const StoreError& e) {
        // The box is shown and the caller's loop goes on with the next card.
        m_top.storeErrorBox(e);
    }
}
