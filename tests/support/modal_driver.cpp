/*
 * Polls every five milliseconds for the application's active modal widget. Once one is visible, it
 * tries for up to a second to make it the active window. It then stops polling, schedules a forced
 * close, and runs the caller's action on the dialog. If no modal dialog shows within the timeout,
 * the poll timer deletes itself.
 */
#include "modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace quillon::test {

namespace {

// How long a shown dialog is given to become the active window.
constexpr int activationWaitMs = 1000;

void closeLater(QWidget* dialog, int timeoutMs)
{
    QPointer<QWidget> guarded(dialog);
    // The timer's context is the dialog, so a destroyed dialog cancels the close; the QPointer
    // check also skips a dialog already hidden.
    QTimer::singleShot(timeoutMs, dialog, [guarded] {
        if (!guarded || !guarded->isVisible())
            return;
        if (auto* asDialog = qobject_cast<QDialog*>(guarded.data()))
            asDialog->reject();
        else
            guarded->close();
    });
}

} // namespace

void onNextModal(std::function<void(QWidget* dialog)> action, int timeoutMs)
{
    // Parented to qApp so it lives on after this function returns until it deletes itself.
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    auto waited = std::make_shared<QElapsedTimer>();
    auto shownFor = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, poll,
                     [poll, waited, shownFor, timeoutMs, action = std::move(action)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            // Without a dialog, polling continues until timeoutMs has passed since the call.
            if (waited->elapsed() > timeoutMs)
                poll->deleteLater();
            return;
        }
        if (!shownFor->isValid())
            shownFor->start();
        // After a second the action runs even if the dialog never became active.
        if (!dialog->isActiveWindow() && shownFor->elapsed() < activationWaitMs) {
            dialog->activateWindow();
            return;
        }
        poll->stop();
        poll->deleteLater();
        // The close is armed before the action runs, so it fires even if the action blocks in a
        // nested event loop.
        closeLater(dialog, timeoutMs);
        action(dialog);
    });
    poll->start();
}

} // namespace quillon::test
