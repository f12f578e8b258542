/*
 * Defines the application record that the forms fill under the name Application.
 */
#include "entry/application.h"

ApplicationRecord Application;
