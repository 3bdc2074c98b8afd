#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/RadioSwitch.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "tests/support/RowName.h"
#include "tests/support/TestApp.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

using rows::PrintTo;

constexpr double kTolerance = 1e-6; // units

// The simulator on a started app, filled in with the finger: each switch is scrolled into
// view and tapped through the real view, and the calculate button is tapped the same way.
class Form {
public:
    explicit Form(TestApp &t)
        : m_t(t) {
        m_t.go(QStringLiteral("drovels"));
    }

    tl::ScrollView *scroll() const {
        return dynamic_cast<tl::ScrollView *>(m_t.find(QStringLiteral("onBottom")));
    }

    tl::RadioSwitch *radio(int n) const {
        return dynamic_cast<tl::RadioSwitch *>(m_t.find(QStringLiteral("Radio Switch %1").arg(n)));
    }

    void press(int n) { tap(radio(n)); }

    void calculate() { tap(m_t.find(QStringLiteral("calcular"))); }

    QJsonObject alert() const { return m_t.driver().alert(); }

    void tap(const tl::DisplayObject *object) {
        ASSERT_NE(object, nullptr);
        tl::ScrollView *view = scroll();
        const double y = view->content()->mapFromScene(object->scenePos()).y();
        view->scrollToY(view->height() / 2 - y, 1);
        m_t.wait(32);
        m_t.tap(object);
    }

private:
    TestApp &m_t;
};

QStringList buttonsOf(const QJsonObject &alert) {
    QStringList labels;
    for (const auto &v : alert.value(QStringLiteral("buttons")).toArray())
        labels.append(v.toString());
    return labels;
}

struct Language {
    const char *label;
    bool english;
    const char *incompleteTitle;
    const char *incompleteMessage;
    const char *priceTitle;
    const char *priceBefore;
    const char *priceAfter;
};

const Language kPortuguese{
    "portuguese",
    false,
    "ALERTA",
    "Por favor, para ter um preço o mais exacto possível, preencha todos os campos!",
    "PREÇO APROXIMADO",
    "Obrigado pela sua consulta!\nO preço aproximado do seu Drovel é de: ",
    "€\nO valor poderá sofrer variáveis finais, para mais informações, contacte-nos pelo telefone "
    "oficial!"};
const Language kEnglish{
    "english",
    true,
    "ALERT",
    "Please, to have a price the most accurate possible, fill in all the fields!",
    "APPROXIMATE PRICE",
    "Thank you for your query!\nThe approximate price of your Drovel is: ",
    "€\nThe value may suffer final variables, for more information, please contact us by official "
    "phone!"};

void useLanguage(TestApp &t, const Language &language) {
    if (language.english) {
        t.tap(t.find(QStringLiteral("linguaen")));
        t.wait(200);
    }
}

void expectIncompleteAlert(const QJsonObject &alert, const Language &language) {
    EXPECT_EQ(alert.value(QStringLiteral("title")).toString(),
              QString::fromUtf8(language.incompleteTitle));
    EXPECT_EQ(alert.value(QStringLiteral("message")).toString(),
              QString::fromUtf8(language.incompleteMessage));
    EXPECT_EQ(buttonsOf(alert), QStringList{QStringLiteral("OK")});
}

// The price that a price alert shows, or -1 when the alert is not a price alert in this language.
int priceShown(const QJsonObject &alert, const Language &language) {
    if (alert.value(QStringLiteral("title")).toString() != QString::fromUtf8(language.priceTitle))
        return -1;
    const QString message = alert.value(QStringLiteral("message")).toString();
    const QString before = QString::fromUtf8(language.priceBefore);
    const QString after = QString::fromUtf8(language.priceAfter);
    if (!message.startsWith(before) || !message.endsWith(after))
        return -1;
    const QString digits =
        message.mid(before.size(), message.size() - before.size() - after.size());
    if (!QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(digits).hasMatch())
        return -1;
    return digits.toInt();
}

// The price list: the cloth's share only changes with the blend, the collar's with fox.
int listedPrice(int clothSwitch, int collarSwitch) {
    const bool blend = clothSwitch == 5;
    const bool fox = collarSwitch == 7;
    if (fox)
        return blend ? 365 : 345;
    return blend ? 315 : 295;
}

class SimulatorLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(SimulatorLanguage, EveryCompleteFormGivesItsListedPrice) {
    const Language &language = GetParam();
    TestApp t;
    Form form(t);
    useLanguage(t, language);
    std::set<int> prices;
    int forms = 0;
    for (int gender : {1, 2})
        for (int cloth : {3, 4, 5})
            for (int collar : {6, 7})
                for (int size : {8, 9, 10, 11}) {
                    SCOPED_TRACE(testing::Message() << "switches " << gender << " " << cloth << " "
                                                    << collar << " " << size);
                    for (int n : {gender, cloth, collar, size})
                        form.press(n);
                    form.calculate();
                    const QJsonObject alert = form.alert();
                    const int price = priceShown(alert, language);
                    EXPECT_EQ(price, listedPrice(cloth, collar))
                        << alert.value(QStringLiteral("message")).toString().toStdString();
                    EXPECT_EQ(buttonsOf(alert),
                              (QStringList{QStringLiteral("OK"), t.app().settings.phoneShown()}));
                    prices.insert(price);
                    ASSERT_TRUE(t.driver().alertPress(0));
                    ++forms;
                }
    EXPECT_EQ(forms, 48);
    EXPECT_EQ(prices, (std::set<int>{295, 315, 345, 365}));
    EXPECT_TRUE(t.urls().isEmpty()) << "OK never dials";
}

TEST_P(SimulatorLanguage, FreshFormGivesTheIncompleteAlert) {
    const Language &language = GetParam();
    TestApp t;
    Form form(t);
    useLanguage(t, language);
    form.calculate();
    expectIncompleteAlert(form.alert(), language);
    ASSERT_TRUE(t.driver().alertPress(0));
    EXPECT_TRUE(form.alert().isEmpty());
}

TEST_P(SimulatorLanguage, LanguageSwitchClearsTheAnswers) {
    const Language &language = GetParam();
    TestApp t;
    Form form(t);
    for (int n : {2, 5, 7, 11})
        form.press(n);
    // The other language's toggle, then this row's: the form is rebuilt either way.
    t.tap(t.find(language.english ? QStringLiteral("linguaen") : QStringLiteral("linguapt")));
    t.wait(200);
    for (int n = 1; n <= 11; ++n)
        EXPECT_FALSE(form.radio(n)->isOn()) << "switch " << n;
    EXPECT_EQ(form.scroll()->scrollY(), 0);
    form.calculate();
    expectIncompleteAlert(form.alert(), language);
}

INSTANTIATE_TEST_SUITE_P(Languages, SimulatorLanguage, ::testing::Values(kPortuguese, kEnglish),
                         rows::ByLabel());

struct Missing {
    const char *label;
    std::vector<int> pressed;
    Language language;
    int completion; // the switch that completes the form
    int price;      // once completed
};

class SimulatorMissing : public ::testing::TestWithParam<Missing> {};

TEST_P(SimulatorMissing, AnyUnansweredQuestionGivesTheIncompleteAlertAndKeepsTheRest) {
    const Missing &row = GetParam();
    TestApp t;
    Form form(t);
    useLanguage(t, row.language);
    for (int n : row.pressed)
        form.press(n);
    form.calculate();
    expectIncompleteAlert(form.alert(), row.language);
    ASSERT_TRUE(t.driver().alertPress(0));
    EXPECT_TRUE(form.alert().isEmpty());

    form.press(row.completion);
    form.calculate();
    EXPECT_EQ(priceShown(form.alert(), row.language), row.price);
}

INSTANTIATE_TEST_SUITE_P(Questions, SimulatorMissing,
                         ::testing::Values(Missing{"genderPt", {3, 6, 8}, kPortuguese, 1, 295},
                                           Missing{"clothPt", {2, 7, 9}, kPortuguese, 5, 365},
                                           Missing{"collarPt", {1, 4, 10}, kPortuguese, 7, 345},
                                           Missing{"sizePt", {2, 5, 6}, kPortuguese, 11, 315},
                                           Missing{"genderEn", {4, 7, 11}, kEnglish, 2, 345},
                                           Missing{"clothEn", {1, 6, 10}, kEnglish, 3, 295},
                                           Missing{"collarEn", {2, 5, 9}, kEnglish, 6, 315},
                                           Missing{"sizeEn", {1, 3, 7}, kEnglish, 8, 345}),
                         rows::ByLabel());

TEST(Simulator, PlainWoolAfterTheBlendTurnsTheBlendOffAndLowersThePrice) {
    TestApp t;
    Form form(t);
    for (int n : {1, 5, 6, 8})
        form.press(n);
    form.calculate();
    EXPECT_EQ(priceShown(form.alert(), kPortuguese), 315);
    ASSERT_TRUE(t.driver().alertPress(0));

    form.press(4);
    EXPECT_TRUE(form.radio(4)->isOn());
    EXPECT_FALSE(form.radio(5)->isOn());
    EXPECT_FALSE(form.radio(3)->isOn());
    // The other questions keep their switch.
    EXPECT_TRUE(form.radio(1)->isOn());
    EXPECT_TRUE(form.radio(6)->isOn());
    EXPECT_TRUE(form.radio(8)->isOn());
    form.calculate();
    EXPECT_EQ(priceShown(form.alert(), kPortuguese), 295);
}

TEST(Simulator, PressingASwitchThatIsOnKeepsItsAnswer) {
    TestApp t;
    Form form(t);
    for (int n : {2, 5, 5, 7, 10, 10})
        form.press(n);
    EXPECT_TRUE(form.radio(5)->isOn());
    form.calculate();
    EXPECT_EQ(priceShown(form.alert(), kPortuguese), 365);
}

TEST(Simulator, OkOnlyClosesAndThePhoneButtonDials) {
    TestApp t;
    Form form(t);
    for (int n : {1, 3, 6, 8})
        form.press(n);
    form.calculate();
    const QStringList buttons = buttonsOf(form.alert());
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0], QStringLiteral("OK"));
    const QString digits = t.app().settings.phoneNumber;
    EXPECT_EQ(buttons[1], digits.left(3) + u' ' + digits.mid(3, 3) + u' ' + digits.mid(6));

    ASSERT_TRUE(t.driver().alertPress(0));
    EXPECT_TRUE(form.alert().isEmpty());
    EXPECT_TRUE(t.urls().isEmpty());
    EXPECT_TRUE(t.driver().urls().isEmpty());
    EXPECT_EQ(t.scene(), QStringLiteral("drovels"));

    form.calculate();
    ASSERT_TRUE(t.driver().alertPress(1));
    EXPECT_TRUE(form.alert().isEmpty());
    const QString tel = QStringLiteral("tel:+") + t.app().settings.phoneCountryCode + digits;
    EXPECT_EQ(t.urls(), QStringList{tel});
    EXPECT_EQ(t.driver().urls(), QStringList{tel});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tel:\\+[0-9]{10,12}$")).match(tel).hasMatch());
    EXPECT_EQ(t.scene(), QStringLiteral("drovels"));
}

// The section button named after a scene (the screen's own root carries the scene's name too).
const tl::ImageButton *sectionButton(const TestApp &t, const QString &scene) {
    for (const tl::DisplayObject *o : t.objects(QStringLiteral("button")))
        if (o->name() == scene)
            return dynamic_cast<const tl::ImageButton *>(o);
    return nullptr;
}

TEST(Simulator, ReachedFromTheSectionMenuWithItsButtonLit) {
    TestApp t;
    t.tap(t.find(QStringLiteral("home")));
    t.wait(300);
    t.tap(sectionButton(t, QStringLiteral("drovels")));
    t.wait(50);
    ASSERT_EQ(t.scene(), QStringLiteral("drovels"));
    const tl::ImageButton *lit = sectionButton(t, QStringLiteral("drovels"));
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->normalImage(), QStringLiteral("botoes/drovelson.png"));
    EXPECT_EQ(t.state().zo, 0.0);
    EXPECT_NE(t.find(QStringLiteral("onBottom")), nullptr);
}

// Where the form's parts stand, in units from the top of the scroll view's content, as the
// layout rules place them with the paragraphs the bundled fonts set. In Portuguese: the
// paragraphs from 20 down, each its height (89.375, 107.25, 53.625, 17.875, 17.875) plus 10
// below the one before, so that the running position ends at 356; the title 40 and the note 100
// below it. English runs a line shorter in the second paragraph, 17.875 higher from there on.
struct Introduction {
    double paragraphs[5];
    double title;
    double note;
};
const Introduction kPortugueseIntroduction{{20, 119.375, 236.625, 300.25, 328.125}, 396, 456};
const Introduction kEnglishIntroduction{{20, 119.375, 218.75, 282.375, 310.25}, 378.125, 438.125};

// Then, on the 640 x 1136 phone (H 568): each heading 0.15 H (85.2) below the row before it (the
// note first), its labels 0.07 H (39.76) lower and its switches 0.07 H lower again, or as much
// lower as two-line labels need (the collar's on the 640 x 900 phone); the button's top 20 below
// the size band's bottom, half a band (18) below its row.
struct Questions {
    double headings[4]; // gender, cloth, collar, size
    double labels[4];
    double switches[4];
    double buttonTop;
};

struct Shape {
    const char *label;
    QSize screen;     // pixels
    double blendLift; // units
    Questions portuguese;
    Questions english;
};

const Shape kShapes[] = {
    {"r1406",
     {640, 900},
     8,
     {{523.5, 654, 784.5, 916.640625},
      {555, 685.5, 816, 948.140625},
      {586.5, 717, 849.140625, 979.640625},
      1017.640625},
     {{505.625, 636.125, 766.625, 898.765625},
      {537.125, 667.625, 798.125, 930.265625},
      {568.625, 699.125, 831.265625, 961.765625},
      999.765625}},
    {"r15",
     {640, 960},
     7,
     {{528, 667.2, 806.4, 945.6},
      {561.6, 700.8, 840, 979.2},
      {595.2, 734.4, 873.6, 1012.8},
      1050.8},
     {{510.125, 649.325, 788.525, 927.725},
      {543.725, 682.925, 822.125, 961.325},
      {577.325, 716.525, 855.725, 994.925},
      1032.925}},
    {"r1775",
     {640, 1136},
     7,
     {{541.2, 705.92, 870.64, 1035.36},
      {580.96, 745.68, 910.4, 1075.12},
      {620.72, 785.44, 950.16, 1114.88},
      1152.88},
     {{523.325, 688.045, 852.765, 1017.485},
      {563.085, 727.805, 892.525, 1057.245},
      {602.845, 767.565, 932.285, 1097.005},
      1135.005}},
};

constexpr double kStopTolerance = 1e-3; // units

class SimulatorLayout : public ::testing::TestWithParam<std::tuple<Shape, Language>> {};

TEST_P(SimulatorLayout, PlacesEveryPartWhereItBelongs) {
    const auto &[shape, language] = GetParam();
    const Introduction &intro = language.english ? kEnglishIntroduction : kPortugueseIntroduction;
    const Questions &at = language.english ? shape.english : shape.portuguese;
    TestApp t(shape.screen);
    Form form(t);
    useLanguage(t, language);
    const double W = t.W();
    const double H = t.H();

    tl::ScrollView *view = form.scroll();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pos(), QPointF(0, 0.16 * H));
    EXPECT_NEAR(view->width(), W, kTolerance);
    EXPECT_NEAR(view->height(), 0.83 * H, kTolerance);
    EXPECT_EQ(view->bottomPadding(), 50);

    QList<tl::Group *> paragraphs;
    for (QGraphicsItem *child : view->content()->childItems())
        if (auto *g = dynamic_cast<tl::Group *>(child->toGraphicsObject());
            g && g->name().isEmpty())
            paragraphs.append(g);
    ASSERT_EQ(paragraphs.size(), 5);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        EXPECT_NEAR(paragraphs[i]->x(), 0.1 * W, kTolerance) << "paragraph " << i + 1;
        EXPECT_NEAR(paragraphs[i]->y(), intro.paragraphs[i], kStopTolerance)
            << "paragraph " << i + 1;
    }
    const auto *title = dynamic_cast<tl::Text *>(t.find(QStringLiteral("titulo")));
    const auto *note = dynamic_cast<tl::Text *>(t.find(QStringLiteral("titulo2")));
    ASSERT_TRUE(title && note);
    EXPECT_EQ(title->text(),
              language.english ? QStringLiteral("MY DROVEL") : QStringLiteral("O MEU DROVEL"));
    EXPECT_NEAR(title->y(), intro.title, kStopTolerance);
    EXPECT_NEAR(note->y(), intro.note, kStopTolerance);
    EXPECT_NEAR(note->width(), 0.8 * W, kTolerance);
    EXPECT_NEAR(note->x(), 0.5 * W, kTolerance);
    // The English note has no parenthesis of its own, and so none to close.
    if (language.english)
        EXPECT_TRUE(note->text().startsWith(QStringLiteral("NOTE:")) &&
                    note->text().endsWith(u'.') && !note->text().contains(u')'));
    else
        EXPECT_TRUE(note->text().startsWith(u'(') && note->text().endsWith(u')'));

    struct Question {
        const char *heading;
        std::vector<int> switches;
    };
    const std::vector<Question> questions{
        {"genero", {1, 2}}, {"tecido", {3, 4, 5}}, {"gola", {6, 7}}, {"tamanho", {8, 9, 10, 11}}};
    const std::vector<double> columns{0.25, 0.75, 0.25, 0.5,  0.75, 0.25,
                                      0.75, 0.15, 0.38, 0.62, 0.85};
    for (size_t q = 0; q < questions.size(); ++q) {
        SCOPED_TRACE(questions[q].heading);
        const tl::DisplayObject *heading = t.find(QString::fromLatin1(questions[q].heading));
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->y(), at.headings[q], kStopTolerance);
        const auto *group = t.find(QStringLiteral("Group%1").arg(q + 1));
        const auto *band =
            dynamic_cast<const tl::Image *>(t.find(QStringLiteral("cena%1").arg(q + 1)));
        ASSERT_TRUE(group && band);
        EXPECT_EQ(band->file(), QStringLiteral("varios/cena.png"));
        EXPECT_NEAR(band->x(), 0.5 * W, kTolerance);
        EXPECT_NEAR(band->y(), at.switches[q], kStopTolerance);
        EXPECT_NEAR(band->width(), 0.9 * W, kTolerance);
        EXPECT_NEAR(band->height(), 1.2 * tl::RadioSwitch::kSize, kTolerance);
        EXPECT_EQ(group->parentItem(), view->content());
        EXPECT_LT(view->content()->childItems().indexOf(const_cast<tl::Image *>(band)),
                  view->content()->childItems().indexOf(const_cast<tl::DisplayObject *>(group)))
            << "the band lies behind the switches";
        EXPECT_EQ(qsizetype(group->childItems().size()), qsizetype(questions[q].switches.size()));
        for (int n : questions[q].switches) {
            const tl::RadioSwitch *radio = form.radio(n);
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->parentItem(), group);
            EXPECT_EQ(radio->id(), QStringLiteral("Radio Switch %1").arg(n));
            EXPECT_FALSE(radio->isOn());
            const tl::DisplayObject *label = t.find(QStringLiteral("Radio Switch %1 label").arg(n));
            ASSERT_NE(label, nullptr);
            const double column = columns[size_t(n - 1)] * W;
            EXPECT_NEAR(radio->x(), column, kTolerance);
            EXPECT_NEAR(radio->y(), at.switches[q], kStopTolerance);
            EXPECT_NEAR(label->x(), column, kTolerance);
            EXPECT_NEAR(label->y(), at.labels[q] - (n == 5 ? shape.blendLift : 0), kStopTolerance)
                << "switch " << n;
        }
    }
    EXPECT_EQ(t.find(QStringLiteral("Radio Switch 2 label"))->textContent(),
              language.english ? QStringLiteral("Female") : QStringLiteral("Feminino"));

    const auto *button = dynamic_cast<const tl::ImageButton *>(t.find(QStringLiteral("calcular")));
    ASSERT_NE(button, nullptr);
    const double v = *t.state().v;
    const double panelWidth = 0.9 * W;
    EXPECT_NEAR(button->width(), language.english ? 500 * v : 0.5 * panelWidth, kTolerance);
    EXPECT_NEAR(button->height(), language.english ? 123 * v : 0.12 * panelWidth, kTolerance);
    EXPECT_EQ(button->normalImage(), language.english ? QStringLiteral("botoes/calcularen.png")
                                                      : QStringLiteral("botoes/calcularpt.png"));
    EXPECT_EQ(button->pressedImage(), language.english ? QStringLiteral("botoes/calcularenon.png")
                                                       : QStringLiteral("botoes/calcularpton.png"));
    EXPECT_NEAR(button->x(), 0.5 * W, kTolerance);
    EXPECT_NEAR(button->y() - button->height() / 2, at.buttonTop, kStopTolerance);

    // The whole form can be scrolled into view, with 50 units to spare below the button.
    view->scrollToY(-1e6, 1);
    t.wait(32);
    EXPECT_NEAR(view->scrollY(), view->height() - (button->y() + button->height() / 2 + 50), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SimulatorLayout,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::Values(kPortuguese, kEnglish)),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, Language>> &row) {
                             return std::string(std::get<0>(row.param).label) + "_" +
                                    std::get<1>(row.param).label;
                         });

} // namespace
