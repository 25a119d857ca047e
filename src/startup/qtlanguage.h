#pragma once

// Qt's own texts in the program's language: the standard buttons of questions, the file,
// colour, font and page-setup dialogs and the names of keys ("Strg+S", "Entf"). German
// loads Qt's German catalogue; English needs none and removes it again. False when the
// catalogue is not installed: Qt then speaks English.
bool ApplyQtLanguage(bool english);
