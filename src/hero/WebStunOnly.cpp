/*
 * Registers a marker component that adds no named methods of its own.
 */
#include "hero/WebStunOnly.h"

SKY_METHODS(WebStunOnly) {}
