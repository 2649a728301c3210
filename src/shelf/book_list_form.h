#pragma once
// BookListForm, the "Bookshelf" dialog: lists the shelf and lets the user
// open an entry, see its summary, browse the drive for a book or unlist an
// entry. It shows the shelf and forwards its buttons to Bookshelf.
#include "session/open_book.h"

#include <QWidget>

#include <array>

class QListWidget;
class QPushButton;

namespace quillon {

class SummaryForm;

class BookListForm : public QWidget, public BookshelfDialog {
    Q_OBJECT

public:
    BookListForm(Bookshelf& shelf, QWidget* mainWindow);
    ~BookListForm() override;

    std::optional<ShelfChoice> OfferBookList() override;

    QListWidget* bookList() const { return m_bookList; }
    QPushButton* titleButton(int element) const { return m_titleButtons.at(element); }
    SummaryForm* summaryForm() const { return m_summary; }

    // Button elements.
    enum : int { OpenButton = 0, SummaryButton = 1, BrowseButton = 2, UnlistButton = 3, CancelButton = 4 };

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleButtonClicked(int element);
    void entryClicked();
    void openEntry();
    void setEntryButtonsEnabled(bool enabled);
    int selectedRow() const;
    void finishWith(const std::optional<ShelfChoice>& choice);

    Bookshelf& m_shelf;
    QWidget* m_mainWindow;
    QListWidget* m_bookList;
    std::array<QPushButton*, 5> m_titleButtons{};
    SummaryForm* m_summary;
    bool m_ShelfChoiceMade = false;
    bool m_ShelfEntryChosen = false;
    std::optional<ShelfChoice> m_choice;
};

} // namespace quillon
