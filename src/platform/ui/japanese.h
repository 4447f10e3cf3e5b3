#pragma once
// The program speaks Japanese whatever the user's LANG: Japanese is the default locale (month and
// weekday names of the calendars), and Qt's own texts ("OK", "Cancel" ...) come from Qt's Japanese
// translations.
class QTranslator;

// Sets the locale and installs the translations; returns the installed translator (owned by the
// application), or null when Qt's Japanese translations are not installed.
QTranslator* installJapaneseLocale();
