// The shell's side of the adviser dialogues: the driver built and freed
// with the game, what the dialogue system asks of the shell, and the
// closing of the dialogue overlay at the end of a conversation.
#pragma once

#include <cstdint>

class CBitmap;

// 1 once the face animation has drawn: the face window shows the face.
extern int32_t LetDrawTheClone;

// Builds pDialogue and installs the shell's side; false with the last
// error stored.  Frees it (a phrase under way is stopped first).
bool CreerDialogueJeu();
void DetruireDialogueJeu();
// The face surface while the face window may show it, else null.
CBitmap* VisageAffiche();

