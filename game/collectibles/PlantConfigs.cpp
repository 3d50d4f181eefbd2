#include "game/collectibles/PlantConfigs.h"
