#pragma once

#include "reports/templateeditor.h"

#include <QWidget>

class QFormLayout;
class QLabel;

namespace ui {

// The property editor of the designer: for one selected object its text with expressions,
// position and size in millimetres, font, alignment, word wrap, frame, fill, display format
// (with the formatted sample), stretch and shift; for a band its height and flags. Every
// change is a command of the editor; typing into one field is one step.
class DesignProperties : public QWidget {
    Q_OBJECT
public:
    explicit DesignProperties(reports::TemplateEditor &editor, QWidget *parent = nullptr);

    // Shows the properties of the one selected element (none for no or several): an object's,
    // a band's, or the page's (paper, orientation, margins, columns).
    void show(const std::vector<reports::ElementPath> &selection);
    // Keyboard focus to the first field shown.
    void focusFirstField();

private:
    void rebuild();
    void set(const QList<reports::Fr3Attribute> &values, const QString &what, int field);
    void addText(const char *attribute, const QString &label, bool multiline);
    void addLength(const char *attribute, const QString &label);
    void addFlag(const char *attribute, const QString &label, bool fallback);
    void addChoice(const char *attribute, const QString &label,
                   const QList<std::pair<QString, QString>> &choices);
    void addFont();
    void addFrame();
    void addFill();
    void addFormatSample();
    void addPageSetup();
    void addMillimetres(const char *attribute, const QString &label);
    const reports::Fr3Element &current() const { return m_editor.element(m_path); }

    reports::TemplateEditor &m_editor;
    reports::ElementPath m_path;
    QFormLayout *m_form = nullptr;
    QLabel *m_sample = nullptr;
    int m_fields = 0;
    bool m_filling = false;
};

} // namespace ui
