#pragma once

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

// Drags data over a view and drops it at `point`, as the platform's drag does: the
// drag enters, moves and drops. Whether both the move and the drop were accepted.
inline bool dragAndDrop(QAbstractScrollArea *view, QMimeData *data, const QPoint &point)
{
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    const bool accepted = move.isAccepted();
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &drop);
    return accepted && drop.isAccepted();
}
