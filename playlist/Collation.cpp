#include "playlist/Collation.h"

QCollator PersonCollator(bool numbers)
{
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(numbers);
    return collator;
}
