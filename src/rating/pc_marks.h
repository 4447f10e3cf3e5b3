#pragma once
// The computer's prediction marks: mark 1 to the best score, further marks by the ranking keys,
// as many as the field size and gMarkNum allow, written into text column 0 of the window's set.
#include <QString>

// Clears column 0 of the window's set and writes the mark symbols (gYsMark) of the marked
// runners. n: the field size, scratched runners included. Works on copies: the scores and keys
// of the set stay as they are. Only WindowId and n have an effect.
void Set_PC_Marks(const QString& WindowId, const QString& Year, const QString& MonthDay, const QString& JyoCD,
                  const QString& RaceNum, const QString& CourseKey, const QString& Going, const QString& GradeCD,
                  const QString& JyokenCD5, const QString& SyubetuCD, const QString& KigoCD, int n);
