#pragma once

#include <QWidget>

// A page of the main window's stack that builds its form the first time it
// is needed: when it is shown, or when one of its own operations runs. Until
// then it is an empty widget, so the window's start does not build, style
// and lay out pages that nobody is looking at yet. Once built, a page is
// exactly what building it at construction would have made.
class LazyPage : public QWidget {
public:
    using QWidget::QWidget;

    // A page about to appear builds its form first, so that the form is laid
    // out and painted with the page like any other child.
    void setVisible(bool visible) override;

protected:
    // Builds the form once (buildForm); every operation of the page that
    // reads or changes the form calls it first.
    void ensureForm();

    bool event(QEvent *event) override;

private:
    // What the page's constructor would otherwise do: set up the generated
    // form, its fixed texts and connections, and the page's first state.
    virtual void buildForm() = 0;

    bool m_formBuilt = false;
};
