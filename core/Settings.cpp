#include "core/Settings.h"

#include "platform/SafeFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cmath>
#include <optional>

namespace {

// A settings file is a few hundred bytes; past this it is something else.
constexpr qint64 kMostSettingsBytes = 1 << 20;

QString describe(const QString &path, const QString &key, const QString &expected) {
    return QStringLiteral("Settings file %1: \"%2\" must be %3").arg(path, key, expected);
}

// Characters no setting holds, each key being one line: controls (a newline, an escape), line
// and paragraph separators (U+2028, U+2029, which a text view breaks the line at), and format
// characters, which show nothing of themselves: those that change the direction text runs in
// (which could make an address or a link read other than it is), zero-width spaces and
// joiners, soft hyphens, tags.
bool isForbidden(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// What is wrong with a setting's characters, or nothing.
std::optional<QString> badCharacters(const QString &text) {
    qsizetype at = 0; // characters, as isLine counts them
    for (const char32_t c : QStringView(text).toUcs4()) {
        ++at;
        if (isForbidden(c))
            return QStringLiteral("one line free of control, format and separator characters: "
                                  "U+%1 at character %2")
                .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                .arg(at);
    }
    return std::nullopt;
}

BadSetting bad(const QString &path, const QString &key, const QString &expected) {
    return {key, describe(path, key, expected)};
}

// Reads the settings one by one; the first fault is kept, and what is read after it is empty.
class Reader {
public:
    Reader(const QJsonObject &object, const QString &path)
        : m_object(object)
        , m_path(path) {}

    QString text(const QString &key, bool (*form)(QStringView), const QString &expected) {
        const QJsonValue value = m_object.value(key);
        if (!value.isString())
            return fail(key, expected), QString();
        const QString text = value.toString();
        if (const std::optional<QString> why = badCharacters(text))
            return fail(key, *why), QString();
        if (!form(text))
            return fail(key, expected), QString();
        return text;
    }

    double number(const QString &key, double low, double high, const QString &expected) {
        const QJsonValue value = m_object.value(key);
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < low ||
            value.toDouble() > high)
            return fail(key, expected), 0.0;
        return value.toDouble();
    }

    QJsonObject object(const QString &key, const QString &expected) {
        const QJsonValue value = m_object.value(key);
        if (!value.isObject())
            return fail(key, expected), QJsonObject();
        return value.toObject();
    }

    void fail(const QString &key, const QString &expected) {
        if (!m_fault)
            m_fault = bad(m_path, key, expected);
    }
    const std::optional<BadSetting> &fault() const { return m_fault; }

private:
    QJsonObject m_object;
    QString m_path;
    std::optional<BadSetting> m_fault;
};

// The forms a setting must have, checked character by character: a regular expression is
// compiled (and translated to machine code) the first time it is used, in every start.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetterOrDigit(QChar c) {
    return isAsciiDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// One or more characters, each in the set.
bool allOf(QStringView text, bool (*in)(QChar)) {
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!in(c))
            return false;
    }
    return true;
}

bool isLabelCharacter(QChar c) {
    return isAsciiLetterOrDigit(c) || c == u'-';
}

// Two or more labels of letters, digits and hyphens, joined by dots: www.example.pt.
bool isHost(QStringView text) {
    if (text.isEmpty())
        return false;
    qsizetype labels = 0;
    for (const QStringView label : text.tokenize(u'.')) {
        if (!allOf(label, isLabelCharacter))
            return false;
        ++labels;
    }
    return labels >= 2;
}

bool isPathCharacter(QChar c) {
    return isAsciiLetterOrDigit(c) || c == u'.' || c == u'_' || c == u'~' || c == u'%' || c == u'-';
}

// A host and one or more path segments, with or without a last slash: www.example.pt/name.
bool isHostAndPath(QStringView text) {
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0 || !isHost(text.left(slash)))
        return false;
    QStringView path = text.mid(slash + 1);
    if (path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        return false;
    for (const QStringView segment : path.tokenize(u'/')) {
        if (!allOf(segment, isPathCharacter))
            return false;
    }
    return true;
}

bool isMailboxCharacter(QChar c) {
    return isAsciiLetterOrDigit(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
}

bool isEmail(QStringView text) {
    const qsizetype at = text.indexOf(u'@');
    return at > 0 && allOf(text.left(at), isMailboxCharacter) && isHost(text.mid(at + 1));
}

// One to three digits, the first not 0.
bool isCountryCode(QStringView text) {
    return text.size() >= 1 && text.size() <= 3 && text.front() != u'0' &&
           allOf(text, isAsciiDigit);
}

bool isNineDigits(QStringView text) {
    return text.size() == 9 && allOf(text, isAsciiDigit);
}

// Four digits, a hyphen, three digits: 5300-214.
bool isPostcode(QStringView text) {
    return text.size() == 8 && text.at(4) == u'-' && allOf(text.left(4), isAsciiDigit) &&
           allOf(text.mid(5), isAsciiDigit);
}

// One to 80 characters (a character beyond the first 65,536 is two UTF-16 units), no line
// break or tab; half of such a pair alone is no character.
bool isLine(QStringView text) {
    constexpr qsizetype kMostCharacters = 80;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r' || c == u'\t' || c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        }
        ++characters;
    }
    return characters >= 1 && characters <= kMostCharacters;
}

// The host as the link reads, between "//" and the path: plain letters, digits, hyphens and
// dots, and a port. Checked on the text itself, because the URL reader maps what a browser
// maps (an ideographic full stop to a dot, full-width letters to plain ones), so that a host
// that reads as one would open another; nor may it carry a user name, after which the host
// that opens comes at the "@", not where the link starts.
bool hasPlainHost(QStringView text) {
    const qsizetype start = text.indexOf(u"://");
    if (start < 0)
        return false;
    QStringView authority = text.mid(start + 3);
    for (qsizetype i = 0; i < authority.size(); ++i) {
        if (authority.at(i) == u'/' || authority.at(i) == u'?' || authority.at(i) == u'#') {
            authority.truncate(i);
            break;
        }
    }
    const qsizetype colon = authority.indexOf(u':');
    if (colon >= 0 && !allOf(authority.mid(colon + 1), isAsciiDigit))
        return false;
    return isHost(colon >= 0 ? authority.left(colon) : authority);
}

bool isWebLink(const QString &text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           hasPlainHost(text) && isHost(url.host()) && !text.contains(QLatin1Char(' '));
}

} // namespace

QString Settings::phoneShown() const {
    return phoneNumber.left(3) + QLatin1Char(' ') + phoneNumber.mid(3, 3) + QLatin1Char(' ') +
           phoneNumber.mid(6);
}

QString Settings::phoneShownInternational() const {
    return QLatin1Char('+') + phoneCountryCode + QLatin1Char(' ') + phoneShown();
}

QString Settings::phoneUrl() const {
    return QStringLiteral("tel:+") + phoneCountryCode + phoneNumber;
}

tl::Result<Settings, BadSetting> Settings::read(const QString &path,
                                                const QList<int> &linkPositions) {
    const tl::Result<QByteArray> json = tl::readFileSafely(path, kMostSettingsBytes);
    if (!json)
        return tl::Failure(bad(path, QStringLiteral("(file)"),
                               QStringLiteral("a readable file of at most %1 MiB: %2")
                                   .arg(kMostSettingsBytes >> 20)
                                   .arg(json.error())));
    return fromJson(*json, path, linkPositions);
}

tl::Result<Settings, BadSetting> Settings::fromJson(const QByteArray &json, const QString &path,
                                                    const QList<int> &linkPositions) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // The character the reader stopped at (its offset is just past it), as an editor
        // counts lines and columns.
        const QByteArray before = json.left(qMax(0, error.offset - 1));
        const qsizetype line = before.count('\n') + 1;
        const qsizetype column = before.size() - (before.lastIndexOf('\n') + 1) + 1;
        return tl::Failure(bad(path, QStringLiteral("(file)"),
                               QStringLiteral("JSON (%1 at line %2, column %3)")
                                   .arg(error.errorString())
                                   .arg(line)
                                   .arg(column)));
    }
    if (!doc.isObject())
        return tl::Failure(
            bad(path, QStringLiteral("(file)"), QStringLiteral("a JSON object, not an array")));
    Reader r(doc.object(), path);
    Settings s;
    s.phoneCountryCode =
        r.text(QStringLiteral("phoneCountryCode"), isCountryCode,
               QStringLiteral("a country calling code of one to three digits, without \"+\""));
    s.phoneNumber = r.text(QStringLiteral("phoneNumber"), isNineDigits,
                           QStringLiteral("nine digits, no spaces"));
    s.web = r.text(QStringLiteral("web"), isHost,
                   QStringLiteral("a host name without a scheme (www.example.pt)"));
    s.facebook = r.text(QStringLiteral("facebook"), isHostAndPath,
                        QStringLiteral("a host and path without a scheme (www.facebook.com/name)"));
    s.instagram =
        r.text(QStringLiteral("instagram"), isHostAndPath,
               QStringLiteral("a host and path without a scheme (www.instagram.com/name)"));
    s.email = r.text(QStringLiteral("email"), isEmail, QStringLiteral("an e-mail address"));
    s.addressStreet = r.text(QStringLiteral("addressStreet"), isLine,
                             QStringLiteral("one line of at most 80 characters"));
    s.addressPostcode =
        r.text(QStringLiteral("addressPostcode"), isPostcode,
               QStringLiteral("a postal code of four digits, a hyphen and three digits"));
    s.addressTown = r.text(QStringLiteral("addressTown"), isLine,
                           QStringLiteral("one line of at most 80 characters"));
    s.atelierLatitude = r.number(QStringLiteral("atelierLatitude"), -90, 90,
                                 QStringLiteral("a latitude in decimal degrees, from -90 to 90"));
    s.atelierLongitude =
        r.number(QStringLiteral("atelierLongitude"), -180, 180,
                 QStringLiteral("a longitude in decimal degrees, from -180 to 180"));
    s.mapHost =
        r.text(QStringLiteral("mapHost"), isHost, QStringLiteral("a host name without a scheme"));
    const QJsonObject links =
        r.object(QStringLiteral("newsLinks"),
                 QStringLiteral("an object of news list positions and their http(s) addresses"));
    for (int position : linkPositions) {
        const QString key = QStringLiteral("newsLinks.") + QString::number(position);
        const QString link = links.value(QString::number(position)).toString();
        if (const std::optional<QString> why = badCharacters(link))
            r.fail(key, *why);
        else if (!isWebLink(link))
            r.fail(key, QStringLiteral("an http or https address"));
        s.newsLinks.insert(position, link);
    }
    if (r.fault())
        return tl::Failure(*r.fault());
    return s;
}

