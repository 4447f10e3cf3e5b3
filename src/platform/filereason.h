#pragma once
// File reads, folders made, and the reasons of failed file operations in the words the program
// shows its user, for the places that read through their own calls or write through Qt's file
// devices.
#include <QByteArray>
#include <QString>

class QFileDevice;

// Reads the file at `path` whole into `bytes`, through the held folder (heldfolder.h) where it
// lies in it. 0, or the errno of the call that failed (ENOENT or ENOTDIR: there is no such file;
// EISDIR, kNotRegularFile: a folder, a FIFO or a device at its name); `bytes` is then empty.
int readWholeFile(const QString& path, QByteArray& bytes);

// Makes the folder dir and its missing parents: 0 when it is there afterwards, else the system's
// error (an errno value) of the step that failed.
int makeFolderPath(const QString& dir);

// Why the last operation of a Qt file device failed (see sysReason): the system's reason that its
// error text carries, else the kind of operation that failed.
QString fileReason(const QFileDevice& f);
