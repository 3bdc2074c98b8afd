// What a native reader of each language would flag at once, read as the app shows it: every
// word on screen, every name a screen reader speaks, and the alerts.

#include "tests/support/RowName.h"
#include "tests/support/Succeeded.h"
#include "tests/support/TestApp.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using rows::PrintTo;

QString u(const char *text) {
    return QString::fromUtf8(text);
}

// Opens a scene as a user finds it, in the language asked for: the photo gallery from its
// model page's state, any other by the scene manager; English through the frame's toggle.
void open(TestApp &t, const QString &scene, bool english) {
    if (scene == QStringLiteral("fotografias")) {
        t.state().go = 71;
        t.state().pic = 3;
    }
    t.go(scene);
    if (english)
        t.tapEnglish();
}

// Everything the screen gives a reader: the words drawn, each paragraph whole as the reader
// reads it, the controls' names and descriptions, and the alert showing, if any.
QStringList wordsShown(TestApp &t) {
    QStringList found;
    for (const QJsonObject &row : t.tree()) {
        if (row.contains(QStringLiteral("text")))
            found.append(row.value(QStringLiteral("text")).toString());
    }
    for (const QJsonObject &row : t.driver().accessibleTree()) {
        for (const char *key : {"name", "description", "valueText"}) {
            const QString value = row.value(QLatin1String(key)).toString();
            if (!value.isEmpty())
                found.append(value);
        }
    }
    const QJsonObject alert = t.driver().alert();
    for (const char *key : {"title", "message"})
        found.append(alert.value(QLatin1String(key)).toString());
    for (const QJsonValue button : alert.value(QStringLiteral("buttons")).toArray())
        found.append(button.toString());
    found.removeAll(QString());
    return found;
}

bool shows(const QStringList &words, const QString &text) {
    for (const QString &w : words) {
        // A label of two lines reads as one.
        if (QString(w).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(text))
            return true;
    }
    return false;
}

struct Flag {
    const char *label;
    const char *scene;
    bool english;
    const char *wrong;           // what the reader flagged; nowhere on the screen
    const char *right;           // what stands in its place
    const char *press = nullptr; // a control pressed first (by its reader's name), for an alert
};

const Flag kFlags[] = {
    {"cashmereSpelt", "drovels", true, "Cashemere", "80% Wool + 20% Cashmere"},
    {"femaleInEnglish", "drovels", true, "Feminino", "Female"},
    {"maleStays", "drovels", true, "Masculino", "Male"},
    {"liningNoteClosesNoParenthesis", "drovels", true, "acetate.)", "viscose and acetate."},
    {"liningNoteInParentheses", "drovels", false, "acetato.))", "(Todas as peças"},
    {"accentOfPossivel", "drovels", false, "possivel", "o mais exacto possível", "Calcular"},
    {"newsHeadingAccented", "noticias", false, "NOTICIAS", "NOTÍCIAS"},
    {"decemberInPortuguese", "noticias", false, "Dec2013", "Dez2013"},
    {"decemberOfTheVideo", "noticias", false, "Dec2014", "Dez2014"},
    {"octoberInEnglish", "noticias", true, "Out2013", "Oct2013"},
    {"februaryInEnglish", "noticias", true, "Fev2014", "Feb2014"},
    {"mayInEnglish", "noticias", true, "Mai2014", "May2014"},
    {"aprilInEnglish", "noticias", true, "Abr2015", "Apr2015"},
    {"septemberInEnglish", "noticias", true, "Set2015", "Sep2015"},
    {"drovelAndSamarraAgree", "quemsomos", false, "samarra belas", "samarra belos e intemporais"},
    {"noPronounBeforeChoosing", "quemsomos", false, "nós escolhemos", "Escolhemos materiais"},
    {"noPronounBeforeJoining", "quemsomos", false, "nós juntámos", "juntámos tradição"},
    {"mottoInTypographicQuotes", "quemsomos", false, "\"Tradição",
     "“Tradição que aquece, cor que alegra.”"},
    {"mottoInEnglish", "quemsomos", true, "\"Tradition",
     "“Tradition that warms, colour that cheers.”"},
    {"apostropheTypographic", "quemsomos", true, "today's", "today’s"},
    {"callTheAtelier", "contactos", false, "Ligar para a loja", "Ligar para o atelier"},
    {"directionsOldSpelling", "contactos", false, "Direções", "Direcções até ao atelier"},
    {"collectionOldSpelling", "catalogo", false, "coleção", "A nova colecção da Tessaline"},
    {"collectionPictureOldSpelling", "catalogo", false, "da coleção",
     "Fotografia da colecção Velumbra"},
    {"seasonCapitalised", "catalogo", false, "um inverno", "um Inverno tradicional"},
    {"microCollection", "noticias", false, "Micro-coleção de verão", "Micro-colecção de Verão"},
};

class NativeReader : public ::testing::TestWithParam<Flag> {};

TEST_P(NativeReader, FindsTheTextMended) {
    const Flag flag = GetParam();
    TestApp t;
    open(t, QString::fromLatin1(flag.scene), flag.english);
    if (flag.press) {
        ASSERT_TRUE(succeeded(t.driver().accessiblePress(u(flag.press))));
        t.wait(100);
    }
    const QStringList words = wordsShown(t);
    EXPECT_FALSE(shows(words, u(flag.wrong))) << flag.wrong;
    EXPECT_TRUE(shows(words, u(flag.right))) << flag.right;
}

INSTANTIATE_TEST_SUITE_P(Flags, NativeReader, ::testing::ValuesIn(kFlags), rows::ByLabel());

struct Screen {
    const char *scene;
    bool english;
};

void PrintTo(const Screen &s, std::ostream *os) {
    *os << s.scene << (s.english ? " en" : " pt");
}

std::vector<Screen> everyScreen(bool bothLanguages) {
    std::vector<Screen> rows;
    for (const char *scene : {"scene1", "drovels", "catalogo", "go71", "fotografias", "noticias",
                              "news1", "historia", "origem", "quemsomos", "notas", "contactos"}) {
        rows.push_back({scene, false});
        if (bothLanguages)
            rows.push_back({scene, true});
    }
    return rows;
}

std::string screenName(const ::testing::TestParamInfo<Screen> &row) {
    return std::string(row.param.scene) + (row.param.english ? "_en" : "_pt");
}

class Quotes : public ::testing::TestWithParam<Screen> {};

// Quotes and apostrophes are typographic on every screen, in both languages.
TEST_P(Quotes, NoneIsStraight) {
    TestApp t;
    open(t, QString::fromLatin1(GetParam().scene), GetParam().english);
    for (const QString &words : wordsShown(t)) {
        EXPECT_FALSE(words.contains(u'"')) << words.toStdString();
        EXPECT_FALSE(words.contains(u'\'')) << words.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Quotes, ::testing::ValuesIn(everyScreen(true)), screenName);

class Spelling : public ::testing::TestWithParam<Screen> {};

// The Portuguese is written as the quoted texts are (projectos, acção, Confecção): none of the
// later spelling's forms, and the months and seasons with their capitals.
TEST_P(Spelling, PortugueseAsTheQuotedTextsWriteIt) {
    TestApp t;
    open(t, QString::fromLatin1(GetParam().scene), false);
    const QRegularExpression laterSpelling(
        u("\\b(coleção|coleções|direção|direções|atual|atuais|atualmente|ação|ações|projeto|"
          "projetos|objetivo|objetivos|exato|exata|ótimo|ótima|seção|seções|receção|setor|"
          "espetáculo|perspetiva|arquiteto|adoção|contato)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpression lowerCaseSeason(
        u("\\b(janeiro|fevereiro|março|abril|maio|junho|julho|agosto|setembro|outubro|novembro|"
          "dezembro|primavera|verão|outono|inverno|invernos)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    for (const QString &words : wordsShown(t)) {
        EXPECT_FALSE(laterSpelling.match(words).hasMatch()) << words.toStdString();
        EXPECT_FALSE(lowerCaseSeason.match(words).hasMatch()) << words.toStdString();
    }
}

// The English screens show Portuguese only in the news titles, which the Portuguese rows read.
INSTANTIATE_TEST_SUITE_P(Screens, Spelling, ::testing::ValuesIn(everyScreen(false)), screenName);

} // namespace
