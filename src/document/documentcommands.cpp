/*
 * Carries the steps of the undo stack out by handing positions, values or entries back to the
 * document, which does the actual changing. QUndoStack::push() calls redo() at once, so redo()
 * also makes the change the first time. The steps address motives by index; this holds because the
 * stack undoes and redoes in strict order, so each step meets the list as it was when the step was
 * made.
 */
#include "document/documentcommands.h"

#include "i18n/babylon.h"

QString TStepName::shown() const
{
    return Translate(key, german);
}

TValuesCommand::TValuesCommand(TCalendarDocument *document, TStepName name, TDocAspect aspect,
                               TAlbum before, TAlbum after, int mergeKey)
    : TDocumentCommand(std::move(name)), m_document(document), m_aspect(aspect),
      m_before(std::move(before)), m_after(std::move(after)), m_mergeKey(mergeKey)
{
}

void TValuesCommand::undo()
{
    m_document->applyValues(m_before, m_aspect);
}

void TValuesCommand::redo()
{
    m_document->applyValues(m_after, m_aspect);
}

// The stack calls this only when both ids are equal and not -1, and of the steps here only this
// class sets an id, which makes the cast valid.
bool TValuesCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const TValuesCommand *>(other);
    if (next->m_aspect != m_aspect)
        return false;
    // m_before stays, so one undo skips the whole run: "A" to "AB" merged with "AB" to "ABC" goes
    // back to "A".
    m_after = next->m_after;
    return true;
}

// --- motives ---------------------------------------------------------------------------

TInsertMotivesCommand::TInsertMotivesCommand(TCalendarDocument *document, TStepName name,
                                             QList<int> positions,
                                             std::vector<std::unique_ptr<TThumb>> entries,
                                             QStringList paths)
    : TDocumentCommand(std::move(name)), m_document(document), m_positions(std::move(positions)),
      m_entries(std::move(entries)), m_paths(std::move(paths))
{
}

void TInsertMotivesCommand::redo()
{
    m_document->insertEntries(m_positions, m_entries, m_paths);
}

void TInsertMotivesCommand::undo()
{
    // The entries taken out are the same objects that redo() puts back, so their thumbnails need
    // not be made again.
    m_entries = m_document->takeEntries(m_positions, &m_paths);
}

TSwapMotivesCommand::TSwapMotivesCommand(TCalendarDocument *document, TStepName name,
                                         QList<int> positions,
                                         std::vector<std::unique_ptr<TThumb>> entries,
                                         QStringList paths)
    : TDocumentCommand(std::move(name)), m_document(document), m_positions(std::move(positions)),
      m_entries(std::move(entries)), m_paths(std::move(paths))
{
}

// Its own inverse: after each call the members hold what was just replaced, ready for the opposite
// way.
void TSwapMotivesCommand::swap()
{
    m_document->swapEntries(m_positions, m_entries, m_paths);
}

TRemoveMotivesCommand::TRemoveMotivesCommand(TCalendarDocument *document, TStepName name,
                                             QList<int> positions)
    : TDocumentCommand(std::move(name)), m_document(document), m_positions(std::move(positions))
{
}

// Fills m_entries and m_paths, which are empty until this first runs; undo() depends on them.
void TRemoveMotivesCommand::redo()
{
    m_entries = m_document->takeEntries(m_positions, &m_paths);
}

void TRemoveMotivesCommand::undo()
{
    m_document->insertEntries(m_positions, m_entries, m_paths);
}

TReorderMotivesCommand::TReorderMotivesCommand(TCalendarDocument *document, TStepName name,
                                               QList<int> order)
    : TDocumentCommand(std::move(name)), m_document(document), m_order(std::move(order))
{
    // The order must be a permutation of 0 to n-1, as its values serve as indexes here. For {2, 0,
    // 1} the inverse is {1, 2, 0}: a, b, c becomes c, a, b and then a, b, c again.
    m_inverse.resize(m_order.size());
    for (int i = 0; i < m_order.size(); ++i)
        m_inverse[m_order.at(i)] = i;
}

void TReorderMotivesCommand::redo()
{
    m_document->reorderEntries(m_order);
}

void TReorderMotivesCommand::undo()
{
    m_document->reorderEntries(m_inverse);
}

TMotiveTextsCommand::TMotiveTextsCommand(TCalendarDocument *document, TStepName name, int index,
                                         Texts before, Texts after)
    : TDocumentCommand(std::move(name)), m_document(document), m_index(index),
      m_before(std::move(before)), m_after(std::move(after))
{
}

void TMotiveTextsCommand::redo()
{
    m_document->applyMotiveTexts(m_index, m_after.title, m_after.description);
}

void TMotiveTextsCommand::undo()
{
    m_document->applyMotiveTexts(m_index, m_before.title, m_before.description);
}
