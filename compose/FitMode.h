#pragma once

namespace murvo::compose {

// How a picture is laid onto a monitor's composition.
enum class FitMode {
    Stretch,  // to the monitor's size, proportions not kept
    Fill,     // covering the monitor, proportions kept, the overflow cropped evenly
    Fit,      // inside the monitor, proportions kept, the rest the desktop colour
};

}  // namespace murvo::compose
