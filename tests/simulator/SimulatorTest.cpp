#include "ui/Justify.h"
#include "platform/Group.h"
#include "platform/Image.h"
#include "platform/ImageButton.h"
#include "platform/RadioSwitch.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "tests/support/TestApp.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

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

void PrintTo(const Language &row, std::ostream *os) {
    *os << row.label;
}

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
                         [](const ::testing::TestParamInfo<Language> &row) {
                             return std::string(row.param.label);
                         });

struct Missing {
    const char *label;
    std::vector<int> pressed;
    Language language;
    int completion; // the switch that completes the form
    int price;      // once completed
};

void PrintTo(const Missing &row, std::ostream *os) {
    *os << row.label;
}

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
                         [](const ::testing::TestParamInfo<Missing> &row) {
                             return std::string(row.param.label);
                         });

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

struct Shape {
    const char *label;
    QSize screen;     // pixels
    double blendLift; // units
};

void PrintTo(const Shape &row, std::ostream *os) {
    *os << row.label;
}

class SimulatorLayout : public ::testing::TestWithParam<std::tuple<Shape, Language>> {};

TEST_P(SimulatorLayout, PlacesEveryPartWhereItBelongs) {
    const auto &[shape, language] = GetParam();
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

    // Five paragraphs, each its height plus 10 below the one before.
    QList<tl::Group *> paragraphs;
    for (QGraphicsItem *child : view->content()->childItems())
        if (auto *g = dynamic_cast<tl::Group *>(child->toGraphicsObject());
            g && g->name().isEmpty())
            paragraphs.append(g);
    ASSERT_EQ(paragraphs.size(), 5);
    double y = 20;
    for (const tl::Group *p : paragraphs) {
        EXPECT_NEAR(p->x(), 0.1 * W, kTolerance);
        EXPECT_NEAR(p->y(), y, kTolerance);
        EXPECT_GT(justify::paragraphHeight(p), 0);
        y += justify::paragraphHeight(p) + 10;
    }
    const auto *title = dynamic_cast<tl::Text *>(t.find(QStringLiteral("titulo")));
    const auto *note = dynamic_cast<tl::Text *>(t.find(QStringLiteral("titulo2")));
    ASSERT_TRUE(title && note);
    EXPECT_EQ(title->text(),
              language.english ? QStringLiteral("MY DROVEL") : QStringLiteral("O MEU DROVEL"));
    EXPECT_NEAR(title->y(), y + 40, kTolerance);
    EXPECT_NEAR(note->y(), y + 100, kTolerance);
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
    double previous = note->y();
    for (size_t q = 0; q < questions.size(); ++q) {
        SCOPED_TRACE(questions[q].heading);
        const tl::DisplayObject *heading = t.find(QString::fromLatin1(questions[q].heading));
        ASSERT_NE(heading, nullptr);
        EXPECT_NEAR(heading->y(), previous + 0.15 * H, kTolerance);
        const double labelRow = heading->y() + 0.07 * H;
        // 0.07 H lower, or as much lower as the labels' lines need to stay out of the switches.
        double labelsReach = 0;
        for (int n : questions[q].switches) {
            const auto *label = dynamic_cast<const tl::Text *>(
                t.find(QStringLiteral("Radio Switch %1 label").arg(n)));
            ASSERT_NE(label, nullptr);
            labelsReach = qMax(labelsReach, label->y() + label->height() / 2 - labelRow);
        }
        const double switchRow =
            labelRow + qMax(0.07 * H, labelsReach + tl::RadioSwitch::kSize / 2);
        const auto *group = t.find(QStringLiteral("Group%1").arg(q + 1));
        const auto *band =
            dynamic_cast<const tl::Image *>(t.find(QStringLiteral("cena%1").arg(q + 1)));
        ASSERT_TRUE(group && band);
        EXPECT_EQ(band->file(), QStringLiteral("varios/cena.png"));
        EXPECT_EQ(QPointF(band->x(), band->y()), QPointF(0.5 * W, switchRow));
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
            EXPECT_NEAR(radio->y(), switchRow, kTolerance);
            EXPECT_NEAR(label->x(), column, kTolerance);
            EXPECT_NEAR(label->y(), labelRow - (n == 5 ? shape.blendLift : 0), kTolerance)
                << "switch " << n;
        }
        previous = switchRow;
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
    EXPECT_NEAR(button->y() - button->height() / 2, previous + 0.6 * tl::RadioSwitch::kSize + 20,
                kTolerance);

    // The whole form can be scrolled into view, with 50 units to spare below the button.
    view->scrollToY(-1e6, 1);
    t.wait(32);
    EXPECT_NEAR(view->scrollY(), view->height() - (button->y() + button->height() / 2 + 50), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SimulatorLayout,
                         ::testing::Combine(::testing::Values(Shape{"r1406", {640, 900}, 8},
                                                              Shape{"r15", {640, 960}, 7},
                                                              Shape{"r1775", {640, 1136}, 7}),
                                            ::testing::Values(kPortuguese, kEnglish)),
                         [](const ::testing::TestParamInfo<std::tuple<Shape, Language>> &row) {
                             return std::string(std::get<0>(row.param).label) + "_" +
                                    std::get<1>(row.param).label;
                         });

} // namespace
