#pragma once

#include "reports/rowsource.h"
#include "reports/templateeditor.h"

#include <QDialog>

class QListWidget;
class QScrollArea;
class QVBoxLayout;

namespace ui {

class DesignCanvas;
class DesignProperties;

// The report designer: a template file edited as a page of bands and objects, with a property
// editor, the fields of the print's data, undo and redo, preview over those data, save and
// save as. It edits only the template document; what it does not edit is written back as read.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // `rows` (may be empty) are the print query's rows: the field list and the preview.
    ReportDesigner(const QString &path, const reports::RowSource &rows, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    reports::TemplateEditor &editor() { return *m_editor; }
    DesignCanvas *canvas() const { return m_canvas; }
    QListWidget *fields() const { return m_fields; }
    const QString &path() const { return m_path; }

    bool save();
    bool saveAs(const QString &path);
    void preview();
    // A text showing the field, in the selected band (or the first data band).
    reports::ElementPath addField(const QString &column);
    reports::ElementPath addObject(const QByteArray &className);
    void addBand(const QByteArray &className);
    void deleteSelection();
    void copySelection();
    void paste();

public Q_SLOTS:
    void reject() override; // asks before unsaved changes are lost

private:
    reports::ElementPath targetBand() const;
    QString dataSetName() const;
    void buildToolBar(QVBoxLayout *layout);
    void updateTitle();

    QString m_path;
    const reports::RowSource &m_rows;
    std::unique_ptr<reports::TemplateEditor> m_editor;
    DesignCanvas *m_canvas = nullptr;
    DesignProperties *m_properties = nullptr;
    QListWidget *m_fields = nullptr;
    std::vector<reports::Fr3Element> m_clipboard;
};

} // namespace ui
