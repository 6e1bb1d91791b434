#pragma once

#include "units/RangedHero.h"

// Behaves exactly as RangedHero; a kind of its own for the templates.
class RangedSuperHero : public RangedHero {};
