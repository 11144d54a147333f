/*
 * Reads a playlist in two passes over the same bytes: the first checks the root element, the
 * second gathers one location for each track. Malformed XML ends the reading, and locations found
 * before the error are kept.
 */
#include "platform/XspfList.h"

#include <QXmlStreamReader>

namespace {

bool IsNetworkScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mms");
}

}  // namespace

bool LooksLikeXspf(const QByteArray &content)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        // The first element decides, by name and namespace; without one the answer is false.
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("playlist") &&
                   xml.namespaceUri() == QLatin1String("http://xspf.org/ns/0/");
    }
    return false;
}

QList<QByteArray> XspfLocations(const QByteArray &content, const QUrl &listAddress)
{
    QList<QByteArray> locations;
    if (!LooksLikeXspf(content)) return locations;
    const bool remote = IsNetworkScheme(listAddress.scheme().toLower());
    QXmlStreamReader xml(content);
    int trackDepth = 0;  // inside a <track>: only its first location counts
    bool located = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("track")) {
                ++trackDepth;
                located = false;
            } else if (trackDepth > 0 && !located && xml.name() == QLatin1String("location")) {
                // Set before the text is looked at, so an empty first location still uses up the
                // track's turn.
                located = true;
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                if (text.isEmpty()) continue;
                const QUrl url = listAddress.resolved(QUrl(text));
                const QString scheme = url.scheme().toLower();
                if (IsNetworkScheme(scheme)) locations.append(url.toEncoded());
                else if (!remote && scheme == QLatin1String("file") && url.host().isEmpty())
                    locations.append(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("track")) {
            --trackDepth;
        }
    }
    return locations;
}
