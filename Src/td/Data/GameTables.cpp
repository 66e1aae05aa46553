/*
 * Builds the sheet document, fills the record store from its root element, then loads the episode
 * set-up.
 */
#include "td/Data/GameTables.h"

#include "td/Data/SheetLoader.h"

#include <tinyxml2.h>

void readGameTables(TDProtoStore& store, EpisodeSetupMap& episodes, const TDArtResolver& art)
{
    tinyxml2::XMLDocument doc;
    buildSheetDocument(doc);
    store.fill(*doc.RootElement(), art);
    loadSetupSheet(episodes);
}
