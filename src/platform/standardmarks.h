#pragma once
// The marks of [YS_MARK] mrk1 to mrk8 that the program writes into a new settings file and takes
// for a mark left empty (store/marks.h standardMark); the settings file's encoding guess knows
// the lines that hold them as the program's own.
inline constexpr char16_t kStandardMarks[8] = {u'◎', u'○', u'▲', u'△', u'×', u'☆', u'＊', u'注'};
