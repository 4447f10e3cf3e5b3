#pragma once
// Videos and the course map of a race card without the window: the messages of JV-Link's answers,
// the course key and caption, and the fetch of the day's training-video list into the training
// grid.
#include "racecard/racekey.h"

#include <QString>

class StringGridModel;
class TJVLink;

// The box text for the answer of a play call, empty when the player started (0 or above).
// Race video (JVMVPlay): -504 maintenance, any other code "再生エラー コード：" and the code.
QString Vtr_Play_Message(int Result);
// Paddock video (JVMVPlayWithType "01"): as the race video, and -1 the withdrawal of a cancelled
// race (the caller disables its paddock command).
QString Pdk_Play_Message(int Result);
// Training video (JVMVPlayWithType "11"): -504 and -1 with their texts, any other "エラー番号[" +
// code + "]".
QString ChVtr_Play_Message(int Result);

// Plays a training video when race videos are on and the key is not empty; returns the box text,
// empty when it plays or nothing was asked.
QString Play_Training_Video(TJVLink& JV, const QString& Key, bool RaceVtr);

// The course map's key: Year + MonthDay + JyoCD + Kyori + TrackCD (the last two trimmed), read
// from the race's TK line on a special-registration card and from its RA line otherwise. Empty
// outside the ten JRA racecourses.
QString Mk_CrsDsp_Key(const RaceKey& Key, bool Toku);
// The course map window's caption from its key: "コース図 - " + racecourse + surface ("芝",
// "ダート", "障害" or "----") + distance + "m" + "外" (track 12 and 18) or "直" (10 and 29).
QString CrsDsp_Caption(const QString& CrsKey);
// The box text for a JVCourseFile answer other than 0.
QString CrsDsp_Error_Text(int Result);

// The fetch of btnCKGetClick without the window: every data row of the training grid (stgSubList3)
// is reset to "--" with empty columns 20 and 21; the day's list is opened for RaceDate and read
// whole; each 18-byte record (video date yyyymmdd and KettoNum) marks the rows of that horse
// (column 5) with "有", the date as yyyy.mm.dd and the record. JVClose follows every open. Returns
// the box text, empty for none.
QString Get_ChVtr_List(TJVLink& JV, const QString& RaceDate, StringGridModel& SubList3);
