#pragma once
// The demo feed of a program folder, as a new user first sees the program (written as
// DemoFeedWriter writes it).
#include "generator.h"
#include "platform/demofeed.h"

#include <QDate>
#include <QString>

namespace jvgen {

// A year and a half of races up to yesterday, so that the runners of the coming race days show
// their ten past runs, then the coming race days' cards and real-time data; before it the
// results of the races its horses' careers began in.
Options demoOptions(const QDate& today);

// What a user is told: the day to set レースデータ開始日付 to in the first setup, in Japanese or
// in English.
QString demoDayLine(const QDate& firstDay, bool japanese);

} // namespace jvgen
