#pragma once

#include "ui/AppScreen.h"

namespace tl {
class Group;
class ScrollView;
} // namespace tl

// drovels: the price simulator. Five introductory paragraphs, a title and a note on the
// lining, four questions answered by radio switches, and a button that turns the answers
// into an approximate price and offers to call the atelier. Every build starts empty.
class SimulatorScreen : public AppScreen {
    Q_OBJECT
public:
    // Added to every price, in euros.
    static constexpr int kBaseAmount = 50;

    explicit SimulatorScreen(App &app);

protected:
    void build() override;

private:
    double drawIntroduction(tl::Group *content);
    double drawQuestion(tl::Group *content, int question, double previousY);
    void drawCalculateButton(tl::Group *content, double bandBottom);
    int &answer(int question);
    void calculate();

    tl::ScrollView *m_scroll = nullptr;

    // The amount, in euros, of the option pressed last in each question; 0 while unanswered.
    int valor1 = 0; // gender
    int valor2 = 0; // cloth
    int valor3 = 0; // collar
    int valor4 = 0; // size
};
