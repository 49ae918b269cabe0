Content = { sprites = {
