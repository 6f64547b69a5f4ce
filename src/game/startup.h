// Start-up: sound, window, containers and every asset, in a fixed order.
#pragma once

void StartUp();
