// placeholder until the audio engine lands
