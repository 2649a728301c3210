#pragma once
// BookMain: the main window. It shows the toolbar with its tool help, two
// facing pages, the hidden measuring page, the dividing line and the bottom
// strip with the page-turning buttons, the page slider and the labels, and
// lays them out for its size. It holds no reading logic: keys, button clicks
// and slider movements go to the page display, toolbar commands to the
// command handler, a settled size change goes to pagination, closing asks
// the close question, and the engine shows its results through the
// ReadingView interface.
#include "engine/reader_state.h"
#include "engine/reading_view.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QToolButton;

namespace quillon {

class EventPump;
class PageDisplay;
class PageSlider;
class PageView;
class Pagination;
class ToolHelp;
class Toolbar;

class BookMain : public QMainWindow, public ReadingView {
    Q_OBJECT

public:
    // Pixel sizes of the layout.
    static constexpr int PageMargin = 7;    // left of each page
    static constexpr int PageGap = 13;      // half width less page width
    static constexpr int GotoLabelGap = 3;  // between the two GotoLabels
    static constexpr int EdgeGap = 1;       // below the slider, left of GotoLabel 0
    static constexpr int SliderHeight = 20;
    static constexpr int TurnPageWidth = 24;
    static constexpr int MinimumWidth = 367;
    static constexpr int MinimumHeight = 234;
    // A burst of size changes re-paginates once, this long after the last.
    static constexpr int ResizeSettleMs = 150;

    BookMain(const PageState& pages, const BookState& book, EventPump& events, QWidget* parent = nullptr);
    ~BookMain() override;

    // Where keys, clicks and settled size changes are sent; null detaches.
    void attachEngine(PageDisplay* display, Pagination* pagination);
    // Runs the command of a toolbar element.
    void setCommandHandler(std::function<void(int element)> runCommand);
    // Asked whenever the window is about to close; false keeps it open.
    void setCloseQuestion(std::function<bool()> mayClose);

    // Gives the display font to the three pages.
    void setDisplayFont(const QFont& font);
    // The base of the caption, shown alone while no book is open.
    void setProductTitle(const QString& productTitle);
    // The caption for an open book, or the bare product title for none.
    void setBookCaption(const QString& bookName);

    // Lays the controls out for the current inner size. Without KeepVisible
    // the window holds back its painting until the layout is done.
    void ArrangeMainWindow(bool KeepVisible = true);

    // The toolbar: a click on an element's button (or its picture), and the
    // mouse pointing at one.
    void Button_Click(int Index);
    void ShowButton(int WhichButton);
    // Enables an element with its normal picture, or greys it.
    void SetButtonState(int element, bool enable);
    // Sets the toolbar for the state of the program. While a load runs the
    // toolbar is left not reacting; the end of the load sets it.
    void EnableButtons();
    // Stops the toolbar reacting (all but Help) without changing its look,
    // for the time of long work.
    void DisableButtons();
    // Shows a status text (the empty string clears it) at once.
    void UpdateProcessLabel(const QString& InString);

    Toolbar* toolbar() const { return m_toolbar; }
    ToolHelp& toolHelp() const { return *m_toolHelp; }

    PageView* page(int index) const { return m_page.at(index); }
    QToolButton* turnPage(int index) const { return m_turnPage.at(index); }
    PageSlider* pageSlider() const { return m_pageSlider; }
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* gotoLabel(int index) const { return m_gotoLabel.at(index); }
    QLabel* currentProcessLabel() const { return m_currentProcessLabel; }
    QFrame* centerLine() const { return m_centerLine; }

    // ReadingView
    QSizeF pageSize(ReadingWindow window) const override;
    void showPages(ReadingWindow window, const QString& left, const QString& right) override;
    void clearMainPages() override;
    QString pageText(int pager) const override;
    void selectOnPage(int pager, int start, int length) override;
    void setTurnPageVisible(int index, bool visible) override;
    void setSliderVisible(bool visible) override;
    void setPageLabel(const QString& caption) override;
    void setPageLabelVisible(bool visible) override;
    void setGotoLabelsVisible(bool visible) override;
    void setGotoPage(const QString& caption) override;
    void disableButtons() override;
    void enableButtons() override;
    void updateProcessLabel(const QString& text) override;
    void setBusyCursor(bool busy) override;

signals:
    // The window has agreed to close: the program ends.
    void programEnding();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createToolbar();
    void createPages();
    void createBottomStrip();
    void connectControls();
    int labelHeight() const;
    void placePageLabel();
    void sizeChanged(const QSize& size);
    void sizeSettled();

    const PageState& m_pages;
    const BookState& m_book;
    EventPump& m_events;
    PageDisplay* m_display = nullptr;
    Pagination* m_pagination = nullptr;
    std::function<void(int element)> m_runCommand;
    std::function<bool()> m_mayClose;
    QString m_productTitle;

    QWidget* m_central = nullptr;
    Toolbar* m_toolbar = nullptr;
    ToolHelp* m_toolHelp = nullptr;
    std::array<PageView*, 3> m_page{};
    QFrame* m_centerLine = nullptr;
    std::array<QToolButton*, 2> m_turnPage{};
    PageSlider* m_pageSlider = nullptr;
    QLabel* m_pageLabel = nullptr;
    std::array<QLabel*, 2> m_gotoLabel{};
    QLabel* m_currentProcessLabel = nullptr;

    QSize m_laidOutSize;                 // inner size at the last layout
    mutable QSizeF m_measuredPageSize;   // page size the open book was paginated for
    QTimer m_resizeTimer;
    bool m_busy = false;
    bool m_hasBeenShown = false;
    bool m_askingToClose = false;
};

} // namespace quillon
