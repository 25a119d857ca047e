#pragma once

#include <QString>

// What an undoable step is called in the Edit menu. It is kept as its language-file key and
// German text, not as the text of the moment, so that after a change of language the menu
// reads in the new language and not in the one the step was made in.
struct TStepName {
    QString key;
    QString german;

    QString shown() const;
};
