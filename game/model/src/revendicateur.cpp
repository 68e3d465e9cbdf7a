// CRevendicateur: claimants, their subjects, answers and follow-ups; the
// two subject tables are the game's own data.
#include "model/revendicateur.h"

#include "model/acteur_monde.h"
#include "model/champs.h"
#include "model/gouvernement.h"
#include "model/horloge.h"

// The single claimant object; CPresidence routes request types 0-4 to it.
CRevendicateur* pRevendicateur = nullptr;

// Subject ids 0x?A nn: numbers 0-27 the state's figures, 55 and above its
// laws; each entry gives the claimants' thresholds and priorities and what
// follows a kept demand (raised again, then a strike, demonstration or riot).
// Subject 0 (the income tax) is never raised: a dialogue number starts at 1,
// so its request could never open a dialogue and would only expire.
const SSujetRep SujetsRep[NbSujetsRep] = {
    {0x4A00, {0.4f, 0.5f, 0.6f, 0.0f, 0.0f}, {0, 0, 0, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x2A01, {0.4f, 0.3f, 0.2f, 0.0f, 0.0f}, {8, 7, 6, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x2A02, {0.5f, 0.4f, 0.3f, 0.0f, 0.0f}, {7, 3, 4, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x2A03, {0.6f, 0.5f, 0.4f, 0.6f, 0.5f}, {6, 3, 4, 4, 5}, 0x2000, 720, 0x0800, 540},
    {0x2A04, {0.3f, 0.2f, 0.1f, 0.3f, 0.2f}, {4, 7, 3, 6, 5}, 0x2000, 720, 0x0800, 540},
    {0x2A05, {0.4f, 0.3f, 0.2f, 0.0f, 0.0f}, {3, 7, 4, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A06, {0.4f, 0.5f, 0.6f, 0.0f, 0.0f}, {7, 3, 5, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x2A07, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {7, 8, 4, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x2A08, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {7, 3, 4, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A09, {0.5f, 0.6f, 0.7f, 0.5f, 0.6f}, {6, 7, 8, 5, 4}, 0x2000, 540, 0x0400, 360},
    {0x2A0A, {0.4f, 0.3f, 0.2f, 0.4f, 0.3f}, {3, 7, 5, 6, 4}, 0x2000, 360, 0x0800, 360},
    {0x4A0B, {0.5f, 0.6f, 0.7f, 0.0f, 0.0f}, {7, 3, 8, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x4A0C, {0.4f, 0.5f, 0.6f, 0.0f, 0.0f}, {5, 4, 6, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x2A0D, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {7, 8, 5, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A0E, {0.7f, 0.8f, 0.9f, 0.0f, 0.0f}, {6, 7, 8, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x2A0F, {0.5f, 0.4f, 0.3f, 0.0f, 0.0f}, {6, 3, 7, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A10, {0.8f, 0.9f, 1.0f, 0.0f, 0.0f}, {7, 6, 5, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A11, {0.8f, 0.9f, 1.0f, 0.0f, 0.0f}, {5, 3, 6, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x2A12, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {6, 3, 4, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x2A13, {0.4f, 0.3f, 0.2f, 0.0f, 0.0f}, {6, 8, 7, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x2A14, {0.6f, 0.5f, 0.4f, 0.6f, 0.5f}, {6, 7, 5, 4, 4}, 0x8000, 0, 0x0400, 360},
    {0x4A15, {0.8f, 0.9f, 1.0f, 0.8f, 0.9f}, {6, 5, 8, 4, 3}, 0x2000, 720, 0x0200, 540},
    {0x2A16, {0.4f, 0.3f, 0.2f, 0.4f, 0.3f}, {4, 8, 3, 5, 5}, 0x2000, 540, 0x0400, 360},
    {0x4A17, {0.5f, 0.6f, 0.7f, 0.0f, 0.0f}, {3, 4, 6, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x4A18, {0.7f, 0.8f, 0.9f, 0.0f, 0.0f}, {7, 5, 4, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x2A19, {0.6f, 0.5f, 0.4f, 0.0f, 0.0f}, {8, 7, 6, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A1A, {0.6f, 0.7f, 0.8f, 0.0f, 0.0f}, {3, 6, 7, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x2A1B, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {4, 6, 8, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A37, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 0, 0, 6, 0}, 0x2000, 360, 0x0800, 360},
    {0x0A38, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 4, 7, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A39, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 7, 5, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A3A, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 6, 6, 6, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A3B, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 5, 6, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x0A3C, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 7, 5, 5, 5}, 0x2000, 900, 0x0200, 720},
    {0x0A3D, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 5, 7, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A3E, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 7, 7, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x0A3F, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 4, 4, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x0A40, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 7, 6, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A41, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 6, 5, 7, 6}, 0x2000, 900, 0x0200, 720},
    {0x4A42, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 0, 4, 9, 4}, 0x2000, 360, 0x0800, 360},
    {0x0A43, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 7, 7, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A44, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 0, 8, 9, 4}, 0x2000, 720, 0x0800, 540},
    {0x0A45, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 8, 5, 9, 6}, 0x2000, 720, 0x0800, 540},
    {0x0A46, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 4, 4, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A47, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 6, 8, 9, 5}, 0x2000, 540, 0x0400, 360},
    {0x0A48, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 8, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x0A49, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 4, 4, 6, 5}, 0x8000, 0, 0x0400, 360},
    {0x0A4A, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 5, 5, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x0A4B, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 5, 6, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x4A4C, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 4, 7, 5, 6}, 0x2000, 540, 0x0400, 360},
    {0x0A4D, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 4, 4, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x0A4E, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 0, 5, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x4A4F, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 7, 0, 7, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A50, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 0, 0, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x0A51, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 5, 6, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x0A52, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 7, 5, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A53, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 6, 0, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x0A54, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 4, 6, 7, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A55, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 5, 4, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x0A56, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 6, 4, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x0A57, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 6, 7, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x0A58, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 5, 0, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A59, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 6, 6, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A5A, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 7, 5, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A5B, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 0, 0, 5, 4}, 0x2000, 360, 0x0800, 360},
    {0x0A5C, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 8, 5, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x4A5D, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 5, 0, 6, 6}, 0x2000, 720, 0x0200, 540},
    {0x4A5E, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 8, 0, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A5F, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 5, 0, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A60, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 7, 4, 6, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A61, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 4, 4, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A62, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 4, 5, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x0A63, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 5, 0, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A64, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 8, 7, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A65, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 6, 0, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A66, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 6, 7, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A67, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 4, 4, 6, 6}, 0x2000, 360, 0x0800, 360},
    {0x0A68, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 0, 0, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A69, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 0, 0, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A6A, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 4, 8, 9, 4}, 0x2000, 540, 0x0400, 360},
    {0x4A6B, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 0, 5, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A6C, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 0, 5, 6, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A6D, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 6, 5, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x0A6E, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 0, 0, 5, 4}, 0x2000, 720, 0x0800, 540},
    {0x0A6F, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 0, 5, 6, 0}, 0x8000, 0, 0x0400, 360},
    {0x0A70, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 8, 7, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A71, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 5, 8, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x0A72, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 7, 8, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x0A73, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 7, 7, 0, 0}, 0x2000, 720, 0x0200, 540},
};

// Same layout as SujetsRep. Table uses this set instead whenever ActeurMonde().President() is
// false, so the subjects raised and their follow-ups depend on that flag. MoinsConcerne always
// reads SujetsRep, whichever set is active.
const SSujetRep SujetsRepStart[NbSujetsRepStart] = {
    {0x2A00, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {0, 0, 0, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x2A01, {0.4f, 0.3f, 0.2f, 0.0f, 0.0f}, {8, 7, 6, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A02, {0.3f, 0.4f, 0.5f, 0.0f, 0.0f}, {6, 8, 3, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x2A03, {0.4f, 0.3f, 0.2f, 0.4f, 0.3f}, {6, 5, 3, 5, 3}, 0x2000, 900, 0x0200, 720},
    {0x2A04, {0.3f, 0.2f, 0.1f, 0.3f, 0.2f}, {8, 6, 5, 4, 4}, 0x2000, 540, 0x0400, 360},
    {0x2A05, {0.4f, 0.3f, 0.2f, 0.0f, 0.0f}, {8, 6, 7, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x2A06, {0.6f, 0.5f, 0.4f, 0.0f, 0.0f}, {8, 5, 3, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x2A07, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {7, 4, 5, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A08, {0.7f, 0.8f, 0.9f, 0.0f, 0.0f}, {7, 4, 3, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x2A09, {0.6f, 0.5f, 0.4f, 0.6f, 0.5f}, {5, 3, 4, 6, 4}, 0x2000, 360, 0x0800, 360},
    {0x4A0A, {0.6f, 0.7f, 0.8f, 0.6f, 0.7f}, {6, 8, 3, 6, 3}, 0x2000, 360, 0x0800, 360},
    {0x2A0B, {0.6f, 0.5f, 0.4f, 0.0f, 0.0f}, {3, 5, 6, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A0C, {0.5f, 0.6f, 0.7f, 0.0f, 0.0f}, {6, 4, 7, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x2A0D, {0.4f, 0.3f, 0.2f, 0.0f, 0.0f}, {8, 7, 5, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x2A0E, {0.5f, 0.4f, 0.3f, 0.0f, 0.0f}, {3, 5, 4, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A0F, {0.6f, 0.7f, 0.8f, 0.0f, 0.0f}, {3, 4, 8, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A10, {0.6f, 0.7f, 0.8f, 0.0f, 0.0f}, {5, 4, 6, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A11, {0.5f, 0.6f, 0.7f, 0.0f, 0.0f}, {3, 5, 8, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A12, {0.6f, 0.7f, 0.8f, 0.0f, 0.0f}, {3, 4, 8, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A13, {0.5f, 0.6f, 0.7f, 0.0f, 0.0f}, {5, 3, 6, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x2A14, {0.5f, 0.4f, 0.3f, 0.5f, 0.4f}, {6, 5, 3, 5, 3}, 0x2000, 720, 0x0200, 540},
    {0x4A15, {0.8f, 0.9f, 1.0f, 0.8f, 0.9f}, {4, 8, 5, 5, 5}, 0x2000, 360, 0x0800, 360},
    {0x2A16, {0.5f, 0.4f, 0.3f, 0.5f, 0.4f}, {6, 3, 8, 6, 5}, 0x2000, 540, 0x0400, 360},
    {0x2A17, {0.3f, 0.2f, 0.1f, 0.0f, 0.0f}, {8, 6, 7, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x2A18, {0.5f, 0.4f, 0.3f, 0.0f, 0.0f}, {6, 3, 4, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A19, {0.6f, 0.7f, 0.8f, 0.0f, 0.0f}, {5, 8, 7, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A1A, {0.6f, 0.7f, 0.8f, 0.0f, 0.0f}, {8, 4, 5, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A1B, {0.3f, 0.4f, 0.5f, 0.0f, 0.0f}, {4, 8, 3, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A37, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 4, 6, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A38, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 7, 4, 6, 5}, 0x8000, 0, 0x0400, 360},
    {0x0A39, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 4, 5, 6, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A3A, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 6, 8, 0, 0}, 0x2000, 720, 0x0800, 540},
    {0x4A3B, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 0, 6, 7, 4}, 0x2000, 900, 0x0200, 720},
    {0x0A3C, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 5, 4, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A3D, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 5, 0, 9, 6}, 0x8000, 0, 0x0400, 360},
    {0x4A3E, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 6, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x4A3F, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {6, 4, 0, 6, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A40, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 7, 0, 6, 4}, 0x8000, 0, 0x0400, 360},
    {0x0A41, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 8, 5, 0, 0}, 0x2000, 900, 0x0200, 720},
    {0x4A42, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {7, 8, 6, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A43, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 5, 7, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A44, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 4, 7, 7, 6}, 0x2000, 360, 0x0800, 360},
    {0x4A45, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {8, 4, 6, 0, 0}, 0x8000, 0, 0x0400, 360},
    {0x0A46, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 6, 8, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x0A47, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 6, 8, 0, 0}, 0x2000, 720, 0x0200, 540},
    {0x4A48, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 8, 6, 0, 0}, 0x2000, 540, 0x0400, 360},
    {0x4A49, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {0, 8, 5, 0, 0}, 0x2000, 360, 0x0800, 360},
    {0x4A4A, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 0, 5, 0, 0}, 0x8000, 0, 0x0400, 360},
};

namespace {
// Writes the row count through nombre and returns the matching table, so the loops in
// RecevoirReponse and RunMois never read past the set they received.
const SSujetRep* Table(int& nombre) {
  if (ActeurMonde().President()) {
    nombre = NbSujetsRep;
    return SujetsRep;
  }
  nombre = NbSujetsRepStart;
  return SujetsRepStart;
}
}  // namespace

// Saves the states in order and, within each state, the claimant slots in order, stopping at the
// first failed write. LoadPerso must read them in the same order.
int CRevendicateur::SavePerso(HANDLE hFile) const {
  for (const auto& etat : Claimants)
    for (const CPerso& p : etat)
      if (!model::Sauver(hFile, p)) return 0;
  return 1;
}

int CRevendicateur::LoadPerso(HANDLE hFile) {
  for (auto& etat : Claimants)
    for (CPerso& p : etat)
      if (!model::Charger(hFile, p)) return 0;
  return 1;
}

// Each of 31 states gets five claimants. Slots 0-2 are party persons whose Politique equals their
// slot; slots 3-4 are religion persons whose Religion is set to 3 or 4, the slot number itself.
void CRevendicateur::Naitre() {
  for (int e = 0; e < 31; ++e)
    for (int j = 0; j < 5; ++j) {
      CPerso& p = Claimants[e][j];
      if (j < 3) {
        p.Naitre(PERSO_PARTI, static_cast<uint8_t>(e));
        p.Politique = static_cast<uint8_t>(j);
      } else {
        p.Naitre(PERSO_RELIGION, static_cast<uint8_t>(e));
        p.Religion = static_cast<uint8_t>(j);
      }
    }
}

void CRevendicateur::Assassiner(CPerso* perso) {
  if (perso) perso->Score = 10;
}

// A number with no pending request is still answered with 1, and every path returns 1, so callers
// cannot tell the cases apart.
int CRevendicateur::RecevoirReponse(uint16_t numero, uint8_t liste) {
  SRequete* r = GetReponse(numero, liste);
  if (!r) return 1;
  SNoeudRequete* n = Noeud(numero, liste);
  int etat = EtatDeRequete(*r);
  // When the answer is a hire, the claimant of the request's slot goes to the government and the
  // slot is refilled at once with a newly born party person, even in slots 3-4, which Naitre
  // filled with religion persons.
  if (VavaLire8(VAVA_RESULTAT) == RES_EMBAUCHE && etat >= 0 && etat < 31 && r->Type < 5 && pGouvernement) {
    CPerso& c = Claimants[etat][r->Type];
    pGouvernement->Embauche(&c, etat);
    c.Naitre(PERSO_PARTI, static_cast<uint8_t>(etat));
  }
  // Only requests raised by RunMois carry REQ_CONSEILLER and get a follow-up. The subject is
  // looked up in the active table, and the first matching row wins.
  if (r->Flags & REQ_CONSEILLER) {
    int nombre;
    const SSujetRep* t = Table(nombre);
    for (int i = 0; i < nombre; ++i) {
      if (t[i].Sujet != r->Sujet) continue;
      bool relance = (r->Flags & REQ_RELANCE) != 0;
      // A relaunched request takes the second flags and delay, a first request the first.
      // REQ_SUIVI is added only when the delay is nonzero.
      uint16_t flags = relance ? t[i].Flags2 : t[i].Flags1;
      uint16_t delai = relance ? t[i].Delai2 : t[i].Delai1;
      r->Flags = static_cast<uint16_t>(flags | (delai ? REQ_SUIVI : 0));
      // The node comes due that many days from now; for example, on day 1000 with a delay of 540
      // it becomes due on day 1540. A delay of 0 makes it due today. When no node exists, only the
      // flags change.
      if (n) n->Echeance = cHorloge.NbJours + delai;
      break;
    }
  }
  return 1;
}

void CRevendicateur::RunMois(uint8_t a) {
  // Values 31-35 run the follow-up of country a - 31; values above 35 do nothing. Values 0-30 are
  // states.
  if (a >= 31) {
    if (a <= 35) RunSuivi(static_cast<uint8_t>(a - 31));
    return;
  }
  int s = a;
  int p = ActeurMonde().PaysDeEtat(s);
  // Claimants age in month 11 in every state, including states with no player involved.
  if (cHorloge.Mois == 11)
    for (CPerso& c : Claimants[s]) c.Vieillir();
  if (p < 0 || p >= NB_LISTES) return;
  // Requests are raised only where the state or its country is player-run.
  if (!ActeurMonde().EtatJoueur(s) && !ActeurMonde().PaysJoueur(p)) return;
  const uint8_t ls = static_cast<uint8_t>(s), lp = static_cast<uint8_t>(p);

  float r[5];
  // Representativity is scaled to percent so that, after multiplying by a priority of 0-9, it can
  // be compared with the cut-off of 20 below.
  for (int i = 0; i < 5; ++i) r[i] = ActeurMonde().GetRepresentativite(s, i) * 100.0f;

  int nombre;
  const SSujetRep* t = Table(nombre);
  for (int k = 0; k < nombre; ++k) {
    const SSujetRep& e = t[k];
    if (SujetNiveau(e.Sujet) != 2) continue;
    float v = ActeurMonde().GetValeurSujet(e.Sujet, a);
    int meilleur = -1, w = -1;
    // Slots with priority 0 never claim the subject. Among the others whose threshold test passes,
    // the highest priority × representativity wins, and on a tie the earlier slot keeps the
    // subject because the comparison is strict.
    for (int i = 0; i < 5; ++i) {
      if (e.Priorite[i] == 0 || !TestSujetValide(e.Sujet, v, e.Seuil[i])) continue;
      int score = static_cast<int>(e.Priorite[i] * r[i]);
      if (score > meilleur) {
        meilleur = score;
        w = i;
      }
    }
    // A winner needs a score of at least 20. Priority 7 at 25% gives 175 and passes, priority 3 at
    // 5% gives 15 and does not; in that case no one claims the subject.
    if (meilleur < 20) w = -1;
    if (w < 0) {
      // When no one claims the subject any longer, a subject still followed for this state and
      // country is withdrawn.
      if (IsSujetSuivi(e.Sujet, ls, lp)) DelSujet(e.Sujet, s, p);
      continue;
    }
    // A subject already followed is left as it is, so it is not queued twice.
    if (IsSujetSuivi(e.Sujet, ls, lp)) continue;
    // A claimant keeps a single level-2 request. The old one stays unless the new subject has a
    // strictly higher priority, in which case the old subject is withdrawn first.
    if (SRequete* ancienne = GetRequete(static_cast<uint8_t>(w), 2, ls, lp)) {
      if (ancienne->Priorite >= e.Priorite[w]) continue;
      DelSujet(ancienne->Sujet, s, p);
    }
    SRequete req;
    req.Sujet = e.Sujet;
    req.Flags = REQ_CONSEILLER;
    req.SetPerso(Claimants[s][w].GetId());
    // The request type is the claimant's slot 0-4. CPresidence::SendReponse relies on this to
    // route the answer back here.
    req.Type = static_cast<uint8_t>(w);
    AjouterRequete(&req, lp, e.Priorite[w]);
    OuvrirSiUrgent(req, e.Priorite[w]);
  }
}

int CRevendicateur::MoinsConcerne(int a, int premier, int nombre) {
  // Occupe blocks a nested call, which returns 0 at once; it is cleared before the normal return.
  if (Occupe) return 0;
  Occupe = 1;
  // Sums at most three slots, so nombre must not exceed 3.
  int somme[3] = {};
  // Always scans SujetsRep, even when Table would give the start set.
  for (const SSujetRep& e : SujetsRep) {
    if (SujetNiveau(e.Sujet) != 2) continue;
    float v = ActeurMonde().GetValeurSujet(e.Sujet, a);
    for (int i = 0; i < nombre; ++i)
      if (TestSujetValide(e.Sujet, v, e.Seuil[premier + i])) somme[i] += e.Priorite[premier + i];
  }
  int resultat = 0, borne = 1000000;
  // Returns the offset within the group of the slot whose valid subjects carry the smallest total
  // priority, and the earlier slot on a tie. For example, sums {12, 5, 5} give 1.
  for (int i = 0; i < nombre; ++i)
    if (somme[i] < borne) {
      borne = somme[i];
      resultat = i;
    }
  Occupe = 0;
  return resultat;
}

// Compares slots 0-2 and returns 0-2.
int CRevendicateur::GetPolitique(int a) { return MoinsConcerne(a, 0, 3); }
// Compares slots 3-4 but returns an offset 0-1, while Naitre stores 3 or 4 in Religion.
int CRevendicateur::GetReligion(int a) { return MoinsConcerne(a, 3, 2); }
