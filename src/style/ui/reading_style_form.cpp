/*
 * The Reading Style dialog shows and edits the session's style but does not decide when it is up:
 * it follows the setting's shown flag. On each Style notice from the session it fills its controls
 * if it is about to appear, then shows or hides to match the flag. OK reads the controls into a
 * style, closes through the setting, then hands the style to the session. Cancel only closes
 * through the setting. The constructor registers the dialog as a session observer and the
 * destructor removes it.
 */
#include "reading_style_form.h"

#include "platform/help_contexts.h"
#include "platform/qt/dialog_support.h"
#include "platform/qt/help_key.h"
#include "session/reader_session.h"
#include "style/reading_style_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace quillon {

namespace {

// The themes in the order of the list.
constexpr PageTheme Themes[] = {PageTheme::Design, PageTheme::Light, PageTheme::Sepia, PageTheme::Dark};

// The margin box's lowest value stands for the page's own margin.
constexpr int OwnMargin = -1;

} // namespace

ReadingStyleForm::ReadingStyleForm(ReaderSession& session, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_setting(session.readingStyleSetting())
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("ReadingStyleForm"));
    setHelpContext(this, HelpContext::Reading);
    setWindowTitle(QStringLiteral("Reading Style"));
    setWindowModality(Qt::WindowModal);

    m_theme = new QComboBox(this);
    m_theme->setObjectName(QStringLiteral("ThemeBox"));
    m_theme->addItems({QStringLiteral("Desktop colours"), QStringLiteral("Light"), QStringLiteral("Sepia"),
                       QStringLiteral("Dark")});
    m_margin = new QSpinBox(this);
    m_margin->setObjectName(QStringLiteral("MarginBox"));
    // The lowest value, -1, shows as "default". It is handed on as the margin, and setStyle turns
    // any negative margin into the default.
    m_margin->setRange(OwnMargin, LargestPageMargin);
    m_margin->setSpecialValueText(QStringLiteral("default"));
    m_margin->setSuffix(QStringLiteral(" px"));
    m_spacing = new QSpinBox(this);
    m_spacing->setObjectName(QStringLiteral("SpacingBox"));
    m_spacing->setRange(SmallestLineSpacing, LargestLineSpacing);
    // Arrows step the spacing by 10 percent, e.g. from 100 to 110.
    m_spacing->setSingleStep(10);
    m_spacing->setSuffix(QStringLiteral(" %"));
    m_justify = new QCheckBox(QStringLiteral("&Justify lines"), this);
    m_justify->setObjectName(QStringLiteral("JustifyBox"));
    m_joined = new QCheckBox(QStringLiteral("J&oined paragraphs"), this);
    m_joined->setObjectName(QStringLiteral("JoinedBox"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Theme:"), m_theme);
    form->addRow(QStringLiteral("Page &margin:"), m_margin);
    form->addRow(QStringLiteral("&Line spacing:"), m_spacing);
    form->addRow(m_justify);
    form->addRow(m_joined);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ReadingStyleForm::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ReadingStyleForm::reject);

    m_session.addObserver(this);
}

ReadingStyleForm::~ReadingStyleForm()
{
    m_session.removeObserver(this);
}

void ReadingStyleForm::sessionChanged(Changes changes)
{
    if (!(changes & Change::Style))
        return;
    // The controls are filled only as the dialog appears, so later Style notices while it is up
    // leave the reader's choices in place.
    const bool comingUp = m_setting.dialogShown() && !isVisible();
    if (comingUp)
        showStyle(m_session.readingStyle());
    followShown(*this, m_setting.dialogShown(), m_mainWindow, m_theme);
}

void ReadingStyleForm::accept()
{
    // The dialog goes first: a new layout paginates the book again.
    const ReadingStyle chosen = chosenStyle();
    // QDialog::accept is never called: the dialog hides when the setting's notice reaches
    // sessionChanged.
    m_setting.closeDialog();
    m_session.setReadingStyle(chosen);
}

void ReadingStyleForm::reject()
{
    // Escape and a close from the window manager also come here through QDialog, so they too close
    // with nothing changed.
    m_setting.closeDialog();
}

void ReadingStyleForm::showStyle(const ReadingStyle& style)
{
    m_theme->setCurrentIndex(int(std::find(std::begin(Themes), std::end(Themes), style.theme) - std::begin(Themes)));
    // A negative margin of any size shows as -1, that is "default".
    m_margin->setValue(style.pageMargin < 0 ? OwnMargin : style.pageMargin);
    m_spacing->setValue(style.lineSpacing);
    m_justify->setChecked(style.justify);
    m_joined->setChecked(style.paragraphs == ParagraphRule::Joined);
}

ReadingStyle ReadingStyleForm::chosenStyle() const
{
    ReadingStyle style;
    // An empty selection gives index -1, which the clamp maps to the first theme, Design.
    style.theme = Themes[std::clamp(m_theme->currentIndex(), 0, int(std::size(Themes)) - 1)];
    style.pageMargin = m_margin->value();
    style.lineSpacing = m_spacing->value();
    style.justify = m_justify->isChecked();
    style.paragraphs = m_joined->isChecked() ? ParagraphRule::Joined : ParagraphRule::Design;
    return style;
}

} // namespace quillon
