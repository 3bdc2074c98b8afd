#include "tests/assetgen/ImageNames.h"

#include <QRegularExpression>

QList<ImageNames::Use> ImageNames::inSource(const QString &source) {
    // The text between two quotes, without escapes, naming a file in an asset folder.
    static const QRegularExpression literal(
        QStringLiteral(R"re("((?:imagens|varios|botoes)/[^"\\\n]*\.(?:png|jpg))")re"));
    QList<Use> uses;
    auto it = literal.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int line = int(source.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
        uses.append({match.captured(1), line});
    }
    return uses;
}

bool ImageNames::isIn(const QString &name, const QSet<QString> &names) {
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    if (!name.contains(placeholder))
        return names.contains(name);
    // Each placeholder stands for one run of letters, digits or underscores.
    QStringList pieces;
    for (const QString &piece : name.split(placeholder))
        pieces << QRegularExpression::escape(piece);
    const QRegularExpression fits(
        QRegularExpression::anchoredPattern(pieces.join(QStringLiteral("[A-Za-z0-9_]+"))));
    for (const QString &candidate : names)
        if (fits.match(candidate).hasMatch())
            return true;
    return false;
}
