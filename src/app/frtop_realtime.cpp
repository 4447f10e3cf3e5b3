// The top window's real-time routines: the logic lives in RealTimeUpdates over the one JV-Link.
#include "app/frtop.h"

#include "app/realtime.h"
#include "platform/ui/stringgrid.h"

// Each routine builds a fresh RealTimeUpdates over JVLink1 for this one call, so no state is kept
// between calls here, and JVLink1 must be set before any of them runs. A null stgR passes a null
// model.
void TfrTop::Update_Race_Odds(StringGrid* stgR, const QString& flg, const QString& yr, const QString& md,
                              const QString& jcd, const QString& rnm)
{
    RealTimeUpdates(*JVLink1).Update_Race_Odds(stgR ? &stgR->model() : nullptr, flg, yr, md, jcd, rnm);
}

// Like every routine below, it passes its arguments to the RealTimeUpdates method of the same name
// unchanged.
void TfrTop::Update_Race_sokuho(const QString& yr, const QString& md, const QString& jcd, const QString& rnm)
{
    RealTimeUpdates(*JVLink1).Update_Race_sokuho(yr, md, jcd, rnm);
}

void TfrTop::Update_Cancel_Race(const QString& yr, const QString& md, const QString& jcd, const QString& rnm)
{
    RealTimeUpdates(*JVLink1).Update_Cancel_Race(yr, md, jcd, rnm);
}

void TfrTop::Update_Win5_Info(const QString& yr, const QString& md)
{
    RealTimeUpdates(*JVLink1).Update_Win5_Info(yr, md);
}

void TfrTop::Update_Data_Mining(const QString& yr, const QString& md, const QString& mflg)
{
    RealTimeUpdates(*JVLink1).Update_Data_Mining(yr, md, mflg);
}

void TfrTop::Update_Race_taiju(const QString& yr_str, const QString& md_str)
{
    RealTimeUpdates(*JVLink1).Update_Race_taiju(yr_str, md_str);
}

void TfrTop::Update_Kaisai_joho(const QString& yr_str, const QString& md_str)
{
    RealTimeUpdates(*JVLink1).Update_Kaisai_joho(yr_str, md_str);
}

// The result is RealTimeUpdates's own text, returned unchanged.
QString TfrTop::Chk_KesiJo_Day(const QString& yr, const QString& md)
{
    return RealTimeUpdates(*JVLink1).Chk_KesiJo_Day(yr, md);
}
