/*
 * Turns a JSON settings file into a Settings value, or throws a SettingsError that names the file,
 * the key and what was expected there. load reads the bytes under a size limit and hands them to
 * parse, which takes the keys through a Reader that checks type and form before a value is stored,
 * then checks the news links for the positions the caller asks for. The first fault ends the work,
 * so a caller gets a complete Settings or an exception. The phone functions cut their strings at
 * fixed places and rely on those checks.
 */
#include "app/Settings.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace {

// A settings file is a few hundred bytes; past this it is something else.
constexpr qint64 kMostSettingsBytes = 1 << 20;

QString describe(const QString &path, const QString &key, const QString &expected) {
    return QStringLiteral("Settings file %1: \"%2\" must be %3").arg(path, key, expected);
}

// Characters no setting holds: controls (a newline, an escape) and those that change the
// direction text runs in, which could make an address or a link read other than it is.
bool isForbidden(QChar c) {
    // One UTF-16 unit is enough, as the direction characters tested here all lie below U+10000:
    // the marks U+061C, U+200E and U+200F, the embeddings and overrides U+202A to U+202E, and the
    // isolates U+2066 to U+2069.
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F ||
           (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// Throws at the first forbidden character and gives its code, not the character itself, which
// would disturb the message. Positions count from 1: a tab at index 3 is reported as U+0009 at
// character 4.
void checkCharacters(const QString &path, const QString &key, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isForbidden(text.at(i)))
            throw SettingsError(
                path, key,
                QStringLiteral("free of control and direction characters: U+%1 at character %2")
                    .arg(QString::number(text.at(i).unicode(), 16)
                             .toUpper()
                             .rightJustified(4, QLatin1Char('0')))
                    .arg(i + 1));
    }
}

class Reader {
public:
    Reader(const QJsonObject &object, const QString &path)
        : m_object(object)
        , m_path(path) {}

    QString text(const QString &key, const QRegularExpression &form,
                 const QString &expected) const {
        // A missing key gives an undefined value, which is no string either, so absent and wrongly
        // typed settings end in the same error.
        const QJsonValue value = m_object.value(key);
        if (!value.isString())
            throw SettingsError(m_path, key, expected);
        const QString text = value.toString();
        // Comes before the form, so that a stray control character is reported with its place:
        // nine digits and a newline give U+000A at character 10, not just "nine digits, no
        // spaces".
        checkCharacters(m_path, key, text);
        // Whole: "$" also matches before a final newline.
        const QRegularExpressionMatch m = form.match(text);
        if (!m.hasMatch() || m.capturedLength(0) != text.size())
            throw SettingsError(m_path, key, expected);
        return text;
    }

    double number(const QString &key, double low, double high, const QString &expected) const {
        const QJsonValue value = m_object.value(key);
        // Both bounds are allowed values, so a latitude of exactly 90 passes. A number written in
        // quotes is a JSON string and is refused.
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < low ||
            value.toDouble() > high)
            throw SettingsError(m_path, key, expected);
        return value.toDouble();
    }

    QJsonObject object(const QString &key, const QString &expected) const {
        const QJsonValue value = m_object.value(key);
        if (!value.isObject())
            throw SettingsError(m_path, key, expected);
        return value.toObject();
    }

private:
    // Held by value, because parse passes in a temporary object.
    QJsonObject m_object;
    QString m_path;
};

const QRegularExpression kHost(QStringLiteral(R"(^[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$)"));
// At least one path segment must follow the host; one closing slash may end it, but a query is
// refused.
const QRegularExpression
    kHostAndPath(QStringLiteral(R"(^[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+(/[A-Za-z0-9._~%-]+)+/?$)"));
const QRegularExpression
    kEmail(QStringLiteral(R"(^[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+$)"));
// The first digit can't be 0 and no plus sign is taken: "351" passes, "0351" and "+351" fail.
const QRegularExpression kCountry(QStringLiteral(R"(^[1-9][0-9]{0,2}$)"));
const QRegularExpression kNineDigits(QStringLiteral(R"(^[0-9]{9}$)"));
const QRegularExpression kPostcode(QStringLiteral(R"(^[0-9]{4}-[0-9]{3}$)"));
// An empty line is refused. The limit of 80 is repeated in the messages in parse, so change them
// together.
const QRegularExpression kLine(QStringLiteral(R"(^[^\n\r\t]{1,80}$)"));

bool isWebLink(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           kHost.match(url.host()).hasMatch() && !text.contains(QLatin1Char(' '));
}

} // namespace

SettingsError::SettingsError(const QString &path, const QString &key, const QString &expected)
    : std::runtime_error(describe(path, key, expected).toStdString())
    , m_key(key) {}

// Groups the nine digits by threes: "912345678" becomes "912 345 678".
QString Settings::phoneShown() const {
    return phoneNumber.left(3) + QLatin1Char(' ') + phoneNumber.mid(3, 3) + QLatin1Char(' ') +
           phoneNumber.mid(6);
}

QString Settings::phoneShownInternational() const {
    return QLatin1Char('+') + phoneCountryCode + QLatin1Char(' ') + phoneShown();
}

// Joins the stored digits without the spaces of phoneShown; the plus is added here because the
// stored code has none: "tel:+351912345678".
QString Settings::phoneUrl() const {
    return QStringLiteral("tel:+") + phoneCountryCode + phoneNumber;
}

Settings Settings::load(const QString &path, const QList<int> &linkPositions) {
    QByteArray json;
    const QString fault = tl::readFileSafely(path, kMostSettingsBytes, &json);
    // An empty fault means the read succeeded. The shift by 20 in the message turns the limit from
    // bytes into MiB, here 1.
    if (!fault.isEmpty())
        throw SettingsError(path, QStringLiteral("(file)"),
                            QStringLiteral("a readable file of at most %1 MiB: %2")
                                .arg(kMostSettingsBytes >> 20)
                                .arg(fault));
    return parse(json, path, linkPositions);
}

// The path serves only the error messages here; nothing is read from it.
Settings Settings::parse(const QByteArray &json, const QString &path,
                         const QList<int> &linkPositions) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // The character the reader stopped at (its offset is just past it), as an editor
        // counts lines and columns.
        const QByteArray before = json.left(qMax(0, error.offset - 1));
        const qsizetype line = before.count('\n') + 1;
        // On the first line lastIndexOf gives -1, so the column is the size plus 1. With 7 bytes
        // before the fault and the last newline at index 1, it is 7 - 2 + 1 = 6.
        const qsizetype column = before.size() - (before.lastIndexOf('\n') + 1) + 1;
        throw SettingsError(path, QStringLiteral("(file)"),
                            QStringLiteral("JSON (%1 at line %2, column %3)")
                                .arg(error.errorString())
                                .arg(line)
                                .arg(column));
    }
    if (!doc.isObject())
        throw SettingsError(path, QStringLiteral("(file)"),
                            QStringLiteral("a JSON object, not an array"));
    const Reader r(doc.object(), path);
    Settings s;
    s.phoneCountryCode =
        r.text(QStringLiteral("phoneCountryCode"), kCountry,
               QStringLiteral("a country calling code of one to three digits, without \"+\""));
    s.phoneNumber = r.text(QStringLiteral("phoneNumber"), kNineDigits,
                           QStringLiteral("nine digits, no spaces"));
    s.web = r.text(QStringLiteral("web"), kHost,
                   QStringLiteral("a host name without a scheme (www.example.pt)"));
    s.facebook = r.text(QStringLiteral("facebook"), kHostAndPath,
                        QStringLiteral("a host and path without a scheme (www.facebook.com/name)"));
    s.instagram =
        r.text(QStringLiteral("instagram"), kHostAndPath,
               QStringLiteral("a host and path without a scheme (www.instagram.com/name)"));
    s.email = r.text(QStringLiteral("email"), kEmail, QStringLiteral("an e-mail address"));
    s.addressStreet = r.text(QStringLiteral("addressStreet"), kLine,
                             QStringLiteral("one line of at most 80 characters"));
    s.addressPostcode =
        r.text(QStringLiteral("addressPostcode"), kPostcode,
               QStringLiteral("a postal code of four digits, a hyphen and three digits"));
    s.addressTown = r.text(QStringLiteral("addressTown"), kLine,
                           QStringLiteral("one line of at most 80 characters"));
    s.atelierLatitude = r.number(QStringLiteral("atelierLatitude"), -90, 90,
                                 QStringLiteral("a latitude in decimal degrees, from -90 to 90"));
    s.atelierLongitude =
        r.number(QStringLiteral("atelierLongitude"), -180, 180,
                 QStringLiteral("a longitude in decimal degrees, from -180 to 180"));
    s.mapHost =
        r.text(QStringLiteral("mapHost"), kHost, QStringLiteral("a host name without a scheme"));
    const QJsonObject links =
        r.object(QStringLiteral("newsLinks"),
                 QStringLiteral("an object of news list positions and their http(s) addresses"));
    // Goes by the positions asked for, so other entries in the object are ignored. JSON keys are
    // text: position 3 is looked up as "3" and named "newsLinks.3" in an error. A missing entry
    // becomes an empty string, which passes the character check and is then refused by isWebLink.
    for (int position : linkPositions) {
        const QString key = QString::number(position);
        const QString link = links.value(key).toString();
        checkCharacters(path, QStringLiteral("newsLinks.") + key, link);
        if (!isWebLink(link))
            throw SettingsError(path, QStringLiteral("newsLinks.") + key,
                                QStringLiteral("an http or https address"));
        s.newsLinks.insert(position, link);
    }
    return s;
}
