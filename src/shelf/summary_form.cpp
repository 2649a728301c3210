#include "summary_form.h"

#include "platform/qt/modal_wait.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

SummaryForm::SummaryForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_title(new QLabel(this))
    , m_author(new QLabel(this))
    , m_font(new QLabel(this))
    , m_notes(new QPlainTextEdit(this))
    , m_close(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Summary Information"));
    m_notes->setReadOnly(true);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Title:"), m_title);
    fields->addRow(QStringLiteral("Author:"), m_author);
    fields->addRow(QStringLiteral("Font:"), m_font);
    fields->addRow(QStringLiteral("Notes:"), m_notes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
}

void SummaryForm::showSummary(const PreferenceSummary& summary, QWidget* owner)
{
    m_title->setText(summary.TitleText);
    m_author->setText(summary.AuthorText);
    m_font->setText((summary.FontNameText + QLatin1Char(' ') + summary.FontSizeText).trimmed());
    m_notes->setPlainText(summary.NoteText);
    m_close->setFocus();
    showAndWaitUntilHidden(*this, owner);
}

void SummaryForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        hide();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace quillon
