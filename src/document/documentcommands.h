#pragma once

#include "document/calendardocument.h"
#include "thumbs/thumb.h"

#include <QUndoCommand>

// The undoable steps of a calendar document. Each holds what it needs to go both ways
// and changes the document only through its private methods.

// Every step of the document. Steps that change only what lives outside the project file
// (a motive's texts in its folder's library) leave the project unmodified.
class TDocumentCommand : public QUndoCommand {
public:
    explicit TDocumentCommand(TStepName name) : QUndoCommand(name.shown()), m_name(std::move(name))
    {
    }
    virtual bool ChangesProject() const { return true; }
    // The step's name in the language of the moment.
    QString ShownName() const { return m_name.shown(); }

private:
    TStepName m_name;
};

// A change of the project's values: the values before and after.
class TValuesCommand : public TDocumentCommand {
public:
    TValuesCommand(TCalendarDocument *document, TStepName name, TDocAspect aspect, TAlbum before,
                   TAlbum after, int mergeKey);
    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TCalendarDocument *m_document;
    TDocAspect m_aspect;
    TAlbum m_before;
    TAlbum m_after;
    int m_mergeKey;
};

// Motives put in at their final positions (ascending).
class TInsertMotivesCommand : public TDocumentCommand {
public:
    TInsertMotivesCommand(TCalendarDocument *document, TStepName name, QList<int> positions,
                          std::vector<std::unique_ptr<TThumb>> entries, QStringList paths);
    void undo() override;
    void redo() override;

private:
    TCalendarDocument *m_document;
    QList<int> m_positions;
    std::vector<std::unique_ptr<TThumb>> m_entries; // held while they are not in the list
    QStringList m_paths;
};

// Motives taken out from their positions (ascending).
class TRemoveMotivesCommand : public TDocumentCommand {
public:
    TRemoveMotivesCommand(TCalendarDocument *document, TStepName name, QList<int> positions);
    void undo() override;
    void redo() override;

private:
    TCalendarDocument *m_document;
    QList<int> m_positions;
    std::vector<std::unique_ptr<TThumb>> m_entries;
    QStringList m_paths;
};

// A new order of the motives: the motive at i comes from `order[i]`.
class TReorderMotivesCommand : public TDocumentCommand {
public:
    TReorderMotivesCommand(TCalendarDocument *document, TStepName name, QList<int> order);
    void undo() override;
    void redo() override;

private:
    TCalendarDocument *m_document;
    QList<int> m_order;
    QList<int> m_inverse;
};

// Motives whose pictures are replaced (found again at a new place): the entries and
// paths not in the list are held here, and each way swaps them in.
class TSwapMotivesCommand : public TDocumentCommand {
public:
    TSwapMotivesCommand(TCalendarDocument *document, TStepName name, QList<int> positions,
                        std::vector<std::unique_ptr<TThumb>> entries, QStringList paths);
    void undo() override { swap(); }
    void redo() override { swap(); }

private:
    void swap();

    TCalendarDocument *m_document;
    QList<int> m_positions;
    std::vector<std::unique_ptr<TThumb>> m_entries;
    QStringList m_paths;
};

// A motive's title and description, which live in its folder's library: undoing writes
// the old texts back there.
class TMotiveTextsCommand : public TDocumentCommand {
public:
    struct Texts {
        QString title;
        QStringList description;
    };
    TMotiveTextsCommand(TCalendarDocument *document, TStepName name, int index, Texts before,
                        Texts after);
    void undo() override;
    void redo() override;
    bool ChangesProject() const override { return false; }

private:
    TCalendarDocument *m_document;
    int m_index;
    Texts m_before;
    Texts m_after;
};
