#pragma once
// The race the card benchmarks open: a full field, the newest stored in a span of days.
#include "platform/numfmt.h"
#include "racecard/racekey.h"
#include "store/glb_dclr.h"

#include <QDate>

// The last 18-runner JRA race stored between the dates; empty when there is none.
inline RaceKey last18RunnerRace(const QDate& from, const QDate& to)
{
    for (QDate d = to; d >= from; d = d.addDays(-1)) {
        const QString y = d.toString(QStringLiteral("yyyy")), md = d.toString(QStringLiteral("MMdd"));
        for (int j = 10; j >= 1; --j)
            for (int r = 12; r >= 1; --r) {
                const QString jyo = numfmt::zeroPad(j, 2), num = numfmt::zeroPad(r, 2);
                if (Count_SE_Uma(y, md, jyo, num) == 18)
                    return {y, md, jyo, num};
            }
    }
    return {};
}
